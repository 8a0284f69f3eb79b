#include "analysis/spec/specreader.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "analysis/state/analysis.h"
#include "analysis/core/runfolder.h"
#include "analysis/core/files.h"
#include "analysis/core/reportlines.h"
#include "analysis/spec/splitspec.h"
#include "common/numbertext.h"

namespace fs = std::filesystem;

namespace kelvor {

namespace {

constexpr std::int32_t kSpecFile = 3;
// Far beyond any real nesting of include files; it bounds the open files and
// the cycle check, which compares each new file with every level.
constexpr std::int32_t kIncludeDepthLimit = 100;

// The non-breaking space becomes a blank: the byte 160 of a one-byte code
// page, and its UTF-8 form (194 160). A byte 160 inside any other UTF-8
// character (a continuation byte, as in "à") stays, so that the text is not
// broken.
void blanknonbreaking(std::string& line) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == 194 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) == 160) {
            out += ' ';
            ++i;
        } else if (c == 160 && (i == 0 || static_cast<unsigned char>(line[i - 1]) < 128)) {
            out += ' ';
        } else {
            out += line[i];
        }
    }
    line.swap(out);
}

bool samefile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return !a.empty() && !b.empty() && fs::equivalent(a, b, ec) && !ec;
}

// Opens the file named on an include line one level deeper. False with the
// error number set when it cannot be read.
bool openinclude(Analysis& a, const std::string& name) {
    SpecState& s = a.spec;
    showline(a, "Reading % include file: " + name);
    const std::string file = inrunfolder(a.currentfolder, name);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        a.run.errornumber = 43;  // an include that is not there is an error, not an empty file
        return false;
    }
    if (s.includedepth >= kIncludeDepthLimit) {
        warnline(a, "% include files nested more than" + numbertext(kIncludeDepthLimit) +
                        " deep at: " + name);
        a.run.errornumber = 43;
        return false;
    }
    if (!outputclash(a, name).empty()) {
        a.run.errornumber = 37;  // never read what this run is writing
        return false;
    }
    for (std::int32_t d = 0; d <= s.includedepth && d < static_cast<std::int32_t>(s.includepaths.size()); ++d) {
        if (samefile(file, inrunfolder(a.currentfolder, s.includepaths[static_cast<std::size_t>(d)]))) {
            a.run.errornumber = 37;  // the file is already being read: a cycle
            return false;
        }
    }
    std::int32_t f = a.textfiles.utf8grow();
    errno = 0;
    if (a.textfiles.utf8open(f, file) != TextFiles::OpenResult::ok) {
        int e = errno != 0 ? errno : EIO;
        a.run.errornumber = static_cast<std::int16_t>(-e);
        return false;
    }
    noteinputfile(a, name);
    ++s.includedepth;
    const std::size_t depth = static_cast<std::size_t>(s.includedepth);
    if (s.includefiles.size() <= depth) s.includefiles.resize(depth + 1, 0);
    if (s.includepaths.size() <= depth) s.includepaths.resize(depth + 1);
    s.includefiles[depth] = f;
    s.includepaths[depth] = name;
    return true;
}

}  // namespace

bool openspecfile(Analysis& a, const std::string& path) {
    SpecState& s = a.spec;
    closeincludes(s, a.textfiles);
    s.specend = 0;
    s.linecount = 0;
    s.includepaths.assign(1, path);
    s.includefiles.assign(1, 0);
    std::string error;
    if (a.textfiles.utf8open(kSpecFile, inrunfolder(a.currentfolder, path), &error) != TextFiles::OpenResult::ok) {
        warnline(a, "Failure opening input file: " + path);
        warnline(a, "Kelvor: Error reported is: " + error + " for " + path);
        a.run.errornumber = 50;
        return false;
    }
    return true;
}

void nextspecline(Analysis& a, std::string& text) {
    SpecState& s = a.spec;
    text.clear();
    if (a.spec.extraspecphase != 0) return;  // the command line's items are read by themselves
    for (;;) {
        const std::int32_t n =
            s.includedepth > 0 ? s.includefiles[static_cast<std::size_t>(s.includedepth)] : kSpecFile;
        if (a.textfiles.atend(n)) {
            if (s.includedepth > 0) {
                a.textfiles.utf8close(n);
                s.includefiles[static_cast<std::size_t>(s.includedepth)] = 0;
                --s.includedepth;
                continue;
            }
            s.specend = -1;
            return;
        }
        a.textfiles.utf8read(n, text);
        ++s.linecount;
        blanknonbreaking(text);
        if (text.empty() || text[0] != '%') return;

        std::string name = trimblanks(text).substr(1);
        name = trimblanks(name.substr(0, name.find(';')));
        if (name.empty()) {
            a.run.errornumber = 41;
            return;
        }
        if (!openinclude(a, name)) return;
    }
}

void nextlistline(Analysis& a, bool collect) {
    SpecState& s = a.spec;
    for (;;) {
        s.listline.clear();
        if (specinputended(s)) return;
        nextspecline(a, s.specline);
        if (a.run.errornumber != 0) return;
        if (s.specline.find(";;") != std::string::npos) {
            if (collect) {
                s.commentlist.push_back(s.specline);
            } else {
                reportline(a, s.specline);
            }
        }
        s.listline = stripcomment(s.specline);
        if (!collect) return;
        for (char& c : s.listline)
            if (static_cast<unsigned char>(c) < 32) c = ' ';
        s.listline = trimblanks(s.listline);
        if (!s.listline.empty()) return;
    }
}

char altseparator(const Settings& settings) {
    return settings.altseparator.empty() ? static_cast<char>(255) : settings.altseparator[0];
}

void splitlistline(SpecState& s, const Settings& settings) {
    if (s.nfields < 1) s.nfields = 255;
    splitspec(s.listline, s.splitlast, s.fields, s.nfields, altseparator(settings));
}

void readspecfields(Analysis& a, bool collect) {
    nextlistline(a, collect);
    if (a.run.errornumber != 0) return;
    splitlistline(a.spec, a.settings);
}

void readspecfields(Analysis& a) { readspecfields(a, a.spec.collectcomments); }

void nextspecfields(Analysis& a) {
    SpecState& s = a.spec;
    if (s.fields.size() < 2) s.fields.resize(2);
    while (s.fields[0].empty() && s.splitlast == 0) {
        if (specinputended(s)) {
            s.fields[1] = "*";
            s.splitlast = 1;
            return;
        }
        readspecfields(a);
        if (a.run.errornumber != 0) return;
    }
}

bool nextnonempty(Analysis& a) {
    a.spec.splitlast = 0;
    if (!a.spec.fields.empty()) a.spec.fields[0].clear();
    nextspecfields(a);
    return a.run.errornumber == 0;
}

void closeincludes(SpecState& s, TextFiles& files) {
    files.utf8close(kSpecFile);
    for (std::size_t d = 1; d < s.includefiles.size(); ++d) {
        if (s.includefiles[d] != 0) files.utf8close(s.includefiles[d]);
        s.includefiles[d] = 0;
    }
    s.includedepth = 0;
}

bool specinputended(const SpecState& s) {
    return s.specend != 0 || s.extraspecphase != 0;
}

}  // namespace kelvor
