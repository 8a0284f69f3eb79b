#include "analysis/spec/specreader.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "analysis/core/files.h"
#include "analysis/core/runfolder.h"
#include "analysis/spec/splitspec.h"
#include "analysis/state/settings.h"
#include "analysis/state/specstate.h"
#include "analysis/state/textreader.h"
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

}  // namespace

char altseparator(const Settings& settings) {
    return settings.altseparator.empty() ? static_cast<char>(255) : settings.altseparator[0];
}

void splitlistline(SpecState& s, const Settings& settings) {
    if (s.nfields < 1) s.nfields = 255;
    splitspec(s.listline, s.splitlast, s.fields, s.nfields, altseparator(settings));
}

// Opens the file named on an include line one level deeper. False with the
// error number set when it cannot be read.
bool SpecLines::openinclude(const std::string& name) {
    SpecState& s = state_;
    host_.show("Reading % include file: " + name);
    const std::string file = inrunfolder(folder_, name);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        fail(43);  // an include that is not there is an error, not an empty file
        return false;
    }
    if (s.includedepth >= kIncludeDepthLimit) {
        host_.warn("% include files nested more than" + numbertext(kIncludeDepthLimit) + " deep at: " + name);
        fail(43);
        return false;
    }
    if (!host_.outputclash(name).empty()) {
        fail(37);  // never read what this run is writing
        return false;
    }
    for (std::int32_t d = 0; d <= s.includedepth && d < static_cast<std::int32_t>(s.includepaths.size()); ++d) {
        if (samefile(file, inrunfolder(folder_, s.includepaths[static_cast<std::size_t>(d)]))) {
            fail(37);  // the file is already being read: a cycle
            return false;
        }
    }
    std::int32_t f = files_.utf8grow();
    errno = 0;
    if (files_.utf8open(f, file) != TextFiles::OpenResult::ok) {
        int e = errno != 0 ? errno : EIO;
        fail(static_cast<std::int16_t>(-e));
        return false;
    }
    host_.noteinput(name);
    ++s.includedepth;
    const std::size_t depth = static_cast<std::size_t>(s.includedepth);
    if (s.includefiles.size() <= depth) s.includefiles.resize(depth + 1, 0);
    if (s.includepaths.size() <= depth) s.includepaths.resize(depth + 1);
    s.includefiles[depth] = f;
    s.includepaths[depth] = name;
    return true;
}

bool SpecLines::open(const std::string& path) {
    SpecState& s = state_;
    closeincludes(s, files_);
    s.specend = 0;
    s.linecount = 0;
    s.includepaths.assign(1, path);
    s.includefiles.assign(1, 0);
    std::string error;
    if (files_.utf8open(kSpecFile, inrunfolder(folder_, path), &error) != TextFiles::OpenResult::ok) {
        host_.warn("Failure opening input file: " + path);
        host_.warn("Kelvor: Error reported is: " + error + " for " + path);
        fail(50);
        return false;
    }
    return true;
}

void SpecLines::nextline(std::string& text) {
    SpecState& s = state_;
    text.clear();
    if (s.extraspecphase != 0) return;  // the command line's items are read by themselves
    for (;;) {
        const std::int32_t n =
            s.includedepth > 0 ? s.includefiles[static_cast<std::size_t>(s.includedepth)] : kSpecFile;
        if (files_.atend(n)) {
            if (s.includedepth > 0) {
                files_.utf8close(n);
                s.includefiles[static_cast<std::size_t>(s.includedepth)] = 0;
                --s.includedepth;
                continue;
            }
            s.specend = -1;
            return;
        }
        files_.utf8read(n, text);
        ++s.linecount;
        blanknonbreaking(text);
        if (text.empty() || text[0] != '%') return;

        std::string name = trimblanks(text).substr(1);
        name = trimblanks(name.substr(0, name.find(';')));
        if (name.empty()) {
            fail(41);
            return;
        }
        if (!openinclude(name)) return;
    }
}

void SpecLines::nextlist(bool collect) {
    SpecState& s = state_;
    for (;;) {
        s.listline.clear();
        if (specinputended(s)) return;
        nextline(s.specline);
        if (error_ != 0) return;
        if (s.specline.find(";;") != std::string::npos) {
            if (collect) {
                s.commentlist.push_back(s.specline);
            } else {
                host_.report(s.specline);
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

void SpecLines::readfields(bool collect) {
    nextlist(collect);
    if (error_ != 0) return;
    splitlistline(state_, settings_);
}

void SpecLines::readfields() { readfields(state_.collectcomments); }

void SpecLines::nextfields() {
    SpecState& s = state_;
    if (s.fields.size() < 2) s.fields.resize(2);
    while (s.fields[0].empty() && s.splitlast == 0) {
        if (specinputended(s)) {
            s.fields[1] = "*";
            s.splitlast = 1;
            return;
        }
        readfields();
        if (error_ != 0) return;
    }
}

bool SpecLines::nextnonempty() {
    state_.splitlast = 0;
    if (!state_.fields.empty()) state_.fields[0].clear();
    nextfields();
    return error_ == 0;
}

void closeincludes(SpecState& s, TextFiles& files) {
    files.utf8close(kSpecFile);
    for (std::size_t d = 1; d < s.includefiles.size(); ++d) {
        if (s.includefiles[d] != 0) files.utf8close(s.includefiles[d]);
        s.includefiles[d] = 0;
    }
    s.includedepth = 0;
}

bool specinputended(const SpecState& s) { return s.specend != 0 || s.extraspecphase != 0; }

}  // namespace kelvor
