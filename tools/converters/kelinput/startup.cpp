#include "tools/converters/kelinput/startup.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

#include "common/notwritten.h"
#include "common/platform/unattended.h"
#include "common/textutil.h"
#include "tools/converters/kelinput/messages.h"
#include "tools/converters/kelinput/output.h"
#include "tools/converters/kelinput/readers.h"

namespace fs = std::filesystem;

namespace kelvor::kelinput {

namespace {

// One reader per package keyword, compared exactly (letter case counts).
struct Reader {
    const char* keyword;
    void (*convert)(KelinputState&);
};
constexpr Reader kReaders[] = {
    {"SPSS", convertspssfile}, {"SAS", convertsasfile},     {"STATA", convertstatafile},
    {"R", convertrfile},       {"Excel", convertexcelfile},
};

// Work-file lines are paths and short words; a longer line is cut, so a
// stray file of other text cannot fill the memory.
constexpr std::size_t kLongestLine = 65536;

bool readline(std::istream& in, std::string& line) {
    line.clear();
    if (in.peek() == std::char_traits<char>::eof()) return false;
    for (int c; (c = in.get()) != std::char_traits<char>::eof() && c != '\n';)
        if (line.size() < kLongestLine) line += static_cast<char>(c);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

std::string startmessage(const KelinputState& s) { return "Please start " + s.programname + " from Minikel"; }

bool openoutput(KelinputState& s) {
    std::string error;
    if (!s.pending.create(s.workfile, &error)) {
        fatalmessage(s, "The work file " + s.workfile + " cannot be written: " + error);
        return false;
    }
    s.output = std::fopen(s.pending.temppath().c_str(), "wb");
    if (s.output == nullptr) {
        fatalmessage(s, "The work file " + s.workfile + " cannot be written: " + std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

bool readworkfile(const std::string& path, WorkFile& work) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        errno = EISDIR;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string* lines[] = {&work.package, &work.datafile, &work.helpfile, &work.worksheet};
    for (std::string* line : lines)
        if (!readline(in, *line)) break;
    return true;
}

int Main(KelinputState& s, const std::vector<std::string>& args) {
    if (s.abort != 0) return 1;
    s.helpprocesses.clear();
    s.helpfile = s.programfolder + "/kelvor.chm";
    std::string commandline;
    for (const std::string& arg : args) commandline += (commandline.empty() ? "" : " ") + arg;
    s.workfile = stripquotes(commandline);
    if (s.workfile.empty()) {
        fatalmessage(s, startmessage(s));
        return endrun(s);
    }
    WorkFile work;
    errno = 0;
    if (!readworkfile(s.workfile, work)) {
        fatalmessage(s, "The work file " + s.workfile + " cannot be read: " + std::strerror(errno != 0 ? errno : EIO));
        return endrun(s);
    }
    s.package = work.package;
    s.datafile = work.datafile;
    s.worksheet = work.worksheet;
    std::error_code ec;
    if (!work.helpfile.empty() && fs::is_regular_file(work.helpfile, ec)) s.helpfile = work.helpfile;
    // A missing data file ends the run silently, the work file as it was.
    if (s.datafile.empty() || !fs::exists(s.datafile, ec)) return endrun(s);
    // Writing the output would destroy the data file itself.
    if (fs::equivalent(s.datafile, s.workfile, ec)) {
        fatalmessage(s, "Incompatible file usage: " + s.workfile);
        return endrun(s);
    }
    s.datetext = filedatetext(s.datafile);
    if (!openoutput(s)) return endrun(s);
    bool known = false;
    for (const Reader& reader : kReaders) {
        if (s.package == reader.keyword) {
            known = true;
            reader.convert(s);
            break;
        }
    }
    if (!known) s.problem = startmessage(s);
    if (!s.problem.empty()) fatalmessage(s, s.problem);
    return endrun(s);
}

int guardedmain(KelinputState& s, const std::function<int()>& run) {
    std::string reason;
    try {
        return run();
    } catch (const std::bad_alloc&) {
        reason = "there is not enough memory for it";
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
        reason = "an unexpected failure";
    }
    // No window now: memory may be short. The line alone says it.
    platform::boxtostderr(reasonline("kelinput - The file " + s.datafile + " cannot be converted: " + reason + "."));
    s.abort = -1;
    try {
        endrun(s);
    } catch (...) {
        s.pending.discard();
    }
    return 1;
}

void closehelpwindows(KelinputState& s) {
    if (s.abort != 0) return;
    s.helpprocesses.closeAll();
}

int endrun(KelinputState& s) {
    bool complete = s.converted && s.abort == 0 && s.output != nullptr;
    if (s.output != nullptr) {
        // The last bytes reach the disk only now: a full disk shows here.
        const bool lost = std::ferror(s.output) != 0;
        errno = 0;
        if (std::fclose(s.output) != 0 || lost) {
            if (complete) fatalmessage(s, notwritten(s.workfile, errno != 0 ? errno : EIO));
            complete = false;
        }
        s.output = nullptr;
        // Anything short of a complete conversion leaves an empty output,
        // unless the reader keeps the lines it wrote.
        if (!complete && !s.keepoutput) {
            std::FILE* empty = std::fopen(s.pending.temppath().c_str(), "wb");
            if (empty != nullptr)
                std::fclose(empty);
            else
                s.pending.discard();  // never a part of a conversion in the work file's place
        }
        std::string why;
        if (!s.pending.commit(true, &why) && complete) {
            fatalmessage(s, notwritten(s.workfile, why));
            complete = false;
        }
    }
    s.pending.discard();
    closehelpwindows(s);
    s.ended = true;
    return complete ? 0 : 1;
}

}  // namespace kelvor::kelinput
