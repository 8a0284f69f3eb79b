// The run's forms of the specification steps' sinks and parts: each hands
// what it is given to the run's own screen, report, files and key poll.
#include "analysis/core/errorreporter.h"
#include "analysis/core/files.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/reportlines.h"
#include "analysis/core/screenlines.h"
#include "analysis/core/screenwriters.h"
#include "analysis/spec/specreader.h"
#include "analysis/spec/specsteps.h"
#include "analysis/state/analysis.h"

namespace kelvor {

// The six line calls go to lines_; report below writes through a RunReport made for the one call.
void RunSpecLineHost::show(const std::string& line) { lines_.show(line); }
void RunSpecLineHost::warn(const std::string& line) { lines_.warn(line); }
void RunSpecLineHost::internalerror(const std::string& where) { lines_.internalerror(where); }
void RunSpecLineHost::failure(int number, const std::string& text, const std::string& contact) {
    lines_.failure(number, text, contact);
}
void RunSpecLineHost::report(const std::string& line) { RunReport(a_).line(line); }
// The kelvor:: prefix is needed: inside the class the member's own name hides the free function of
// the same name, so a plain call would not find the version with three arguments.
std::string RunSpecLineHost::outputclash(const std::string& path) {
    return kelvor::outputclash(a_.report.outputfiles, a_.currentfolder, path);
}
void RunSpecLineHost::noteinput(const std::string& path) {
    noteinputfile(a_.report.inputfiles, a_.currentfolder, path);
}

RunSpecLines::RunSpecLines(Analysis& a)
    : host(a), lines(a.spec, a.textfiles, a.currentfolder, a.settings, host), a_(a) {}

// Copies the reader's error to the run only when there is one, so a zero here does not wipe an
// error number the run already holds. True speaks for the reader alone, not for the run.
bool RunSpecLines::handover() {
    if (lines.error() == 0) return true;
    a_.run.errornumber = lines.error();
    return false;
}

bool RunSpecFiles::open(const std::string& path, int n) { return RunFiles(a_).open(path, n); }
void RunSpecFiles::print(int n, const std::string& line) { RunFiles(a_).print(n, line); }
void RunSpecFiles::close(int n) { RunFiles(a_).close(n); }
void RunSpecFiles::discard(int n) { RunFiles(a_).discard(n); }
std::string RunSpecFiles::tempname(const std::string& prefix, const std::string& extension) {
    return RunFiles(a_).tempname(prefix, extension);
}
// The outcome is read from the run's error number, so an error still set from an earlier step also
// gives false.
bool RunSpecFiles::openinput(const std::string& path, int n) {
    kelvor::openinput(a_, path, n);
    return a_.run.errornumber == 0;
}

// The braces fill steps_ by position: an entry added or moved here must match the order SpecSteps
// expects. The run's state comes first, then the four parts this object owns, through which the
// steps reach the screen, files, key poll and failure messages.
RunSpecSteps::RunSpecSteps(Analysis& a)
    : lines_(a),
      files_(a),
      progress_(a),
      failures_(a),
      steps_{a.settings,
             a.spec,
             a.arrays,
             a.models,
             a.labels,
             a.run,
             a.textfiles,
             a.currentfolder,
             a.rundate,
             a.subsetnote,
             a.report.outputline,
             a.report.tablehead,
             lines_,
             files_,
             progress_,
             failures_} {}

}  // namespace kelvor
