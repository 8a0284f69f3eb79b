#include "analysis/output/rhandoff.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "analysis/core/files.h"
#include "analysis/core/runfolder.h"
#include "analysis/core/screenwriters.h"
#include "analysis/data/companions.h"
#include "analysis/data/runstore.h"
#include "analysis/output/curvefile.h"
#include "analysis/state/analysis.h"
#include "common/notwritten.h"
#include "common/platform/outputfile.h"
#include "common/platform/process.h"
#include "common/platform/tempfolder.h"
#include "common/platform/unattended.h"
#include "common/textutil.h"

namespace fs = std::filesystem;

namespace kelvor {

namespace {

// Object names are the program's own (RESFILE, SCFILE.2 ...); anything else
// would be R code, not a name.
bool plainname(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_'))
            return false;
    return !(name[0] >= '0' && name[0] <= '9') && name[0] != '_';
}

// Why R left no `target`: R says only that it could not write, so what it
// saved first in the work folder (`saved`) is copied beside the target, and
// the system's reason for that copy's failure is R's too; else how R ended.
std::string rfailurereason(const std::string& saved, const std::string& target, const ChildEnd& end) {
    std::ifstream in(saved, std::ios::binary);
    platform::OutputFile copy;
    if (in && copy.open(target) == 0) {
        std::string buffer(1 << 16, '\0');
        int error = 0;
        while (error == 0 && in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            errno = 0;
            if (in.gcount() > 0 && !copy.write(buffer.substr(0, static_cast<std::size_t>(in.gcount())), false))
                error = errno != 0 ? errno : EIO;
        }
        if (error == 0) error = copy.finish();
        copy.discard();
        if (error != 0) return std::strerror(error);
    }
    if (!end.ended) return "R did not end";
    return "R ended with status " + std::to_string(end.exitstatus);
}

}  // namespace

std::vector<std::string> rscriptlines(const std::string& object, const std::string& data, const std::string& temp,
                                      const std::string& target) {
    std::vector<std::string> lines = {object + " <- utils::read.delim(" + rstring(data) + ", header = TRUE)",
                                      "save(" + object + ", file = " + rstring(temp) + ")"};
    if (target != temp) lines.push_back("save(" + object + ", file=" + rstring(target) + ")");
    return lines;
}

bool rexport(Analysis& a, const std::string& object, const std::string& data, const std::string& target,
             const std::string& opengui, double limitseconds) {
    RunReport report(a);
    RunFiles files(a);
    auto failed = [&]() {
        if (!stopping(a)) report.red(" R processing failed: " + object);
        return false;
    };
    if (!plainname(object)) return failed();
    std::string script;
    script = files.tempname("Rs", ".txt");
    if (script.empty()) return false;
    const std::string stem = script.substr(0, script.size() - 4);
    const std::string temp = stem + ".rdata";
    const std::string capture = stem + ".txx";
    addtempfile(a.temp, temp);
    addtempfile(a.temp, capture);
    // R saves under a reserved name, which replaces the earlier file with the
    // run's other outputs: a stopped or failed R leaves the earlier file.
    const std::string writing = reserveoutput(a, target, fs::path(target).extension().string());
    if (writing.empty()) return false;
    const std::string failure = " R processing failed: " + object;
    if (!replacefile(a, script, rscriptlines(object, data, temp, writing)) || stopping(a))
        return settlechildoutput(a, writing, false, failure);
    const std::string program = findrprogram();
    if (program.empty()) {
        report.show(" R Statistics not found");
        return settlechildoutput(a, writing, false, failure);
    }
    const bool rscript = fs::path(program).filename() == "Rscript";
    const std::vector<std::string> args =
        rscript ? std::vector<std::string>{"--no-restore", "--no-save", script}
                : std::vector<std::string>{"--no-restore", "--no-save", "--file=" + script};
    // R's own session folder goes inside the run's work folder, so that it
    // goes with it: R, stopped, skips its own clean-up.
    const std::string session = a.temp.newFolder("R");
    const std::vector<std::string> environment =
        session.empty() ? platform::renvironment() : platform::renvironmentin(session);
    const pid_t child = platform::startCompanion(program, args, nullptr, &environment, capture);
    if (child <= 0) return settlechildoutput(a, writing, false, failure);
    RunPassControl control(a);
    const ChildEnd end = waitchild(control, child, limitseconds);
    if (stopping(a)) return false;
    std::error_code ec;
    const bool made = end.ended && end.exitstatus == 0 && fs::file_size(writing, ec) > 0 && !ec;
    const std::string file = inrunfolder(a.currentfolder, target);
    const std::string named = made ? failure : failure + ", " + notwritten(file, rfailurereason(temp, file, end));
    if (!settlechildoutput(a, writing, made, named)) return false;
    if (asciiupper(trimblanks(opengui)) == "Y") platform::opendocument(temp);
    report.show(" R processing completed: " + object + " in " + target);
    return true;
}

}  // namespace kelvor
