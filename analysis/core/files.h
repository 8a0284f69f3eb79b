#pragma once
// Files by number (1 report and table files, 3 data input, 4 anchor output,
// 5 residual output, 13 graph output, 16 simulated data ...), temporary
// names and a few small services around them.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/core/reportsink.h"

namespace kelvor {

namespace platform {
class TempFolder;
}
struct Analysis;
class OutputFiles;
struct SpecState;

// A scratch file of the run's own work folder (`workfolder`): written in
// place, since the folder goes at the end of the run anyway.
bool inworkfolder(const std::string& workfolder, const std::string& path);
// Opens an input file read-only for the text reader; error 50 on failure.
void openinput(Analysis& a, const std::string& path, int n);
// Closes every numbered file at the end of the run: the report replaces the
// earlier one unless the run was interrupted; every other output still open
// is unfinished and discarded. Outputs still held by the run (it did not
// settle them) are discarded with it.
void closeallfiles(Analysis& a);

// What a run's end does with its outputs, which are held from its start.
enum class RunOutputs {
    all,         // complete: every output replaces its earlier file
    reportonly,  // halted: the report, which shows why; no other output
    failed,      // an output failed: the report, which names the outputs not written
    none,        // stopped or failed: every earlier file stays as it was
};
// Settles the run's outputs and ends the holding; what is not written is
// named in one line (in the report too after a failed output). A failure to
// put an output in place stops the run.
void settleoutputs(Analysis& a, RunOutputs keep);
// Opens `path` as the report (file 1) with the table format its name asks
// for; clears screen mode and starts a fresh HTML prefix.
void opentablefile(Analysis& a, const std::string& path);
// Opens `path` as the report file (as a table file: the format follows its
// extension). False, with error 50 pending, when it cannot be opened.
bool openreport(Analysis& a, const std::string& path);
void closereport(Analysis& a);

// Outputs another program writes (a workbook, an SPSS file, an R
// workspace): `reserveoutput` gives the name the program writes instead of
// `target` (ending in `extension`), held with the run's other outputs; ""
// after a refusal (error 37) or a failure (the run stops). The name reserved
// for `target` (resolved against the run's `folder`) is found again with
// `reservedoutput`. `settlechildoutput`
// then keeps what the program made (placed at once after the run) or, when
// it made nothing, drops it and fails the output with `failure`.
std::string reserveoutput(Analysis& a, const std::string& target, const std::string& extension);
std::string reservedoutput(const OutputFiles& outputs, const std::string& folder, const std::string& target);
bool settlechildoutput(Analysis& a, const std::string& writing, bool made, const std::string& failure);
// An output asked for and not written: during a run it fails the run with
// `message` (every output of the run but its report is then discarded);
// asked for from the menus after the run, a warning.
void outputfailed(Analysis& a, const std::string& message);

// Relative paths below are resolved against the run's `folder`.
// An input file of the run, kept in `inputfiles` (absolute paths) for the
// refusal of outputs that would overwrite it.
void noteinputfile(std::vector<std::string>& inputfiles, const std::string& folder, const std::string& path);
// The input of the run (the specification and Data= names of `spec`, the
// included or data files of `inputfiles`) that `path` is the same file as,
// or "" when none.
std::string inputclash(const SpecState& spec, const std::vector<std::string>& inputfiles, const std::string& folder,
                       const std::string& path);
// Whether two paths name one file, made or not yet made: through links and
// "..", the file itself when both exist.
bool samefile(const std::string& x, const std::string& y);
// Whether two paths are the same file, or for a file that does not exist yet
// (an output not yet complete) the same path.
bool samefile(const std::string& x, const std::string& y);
// The open file of `outputs` that `path` is the same file as, or "".
std::string outputclash(const OutputFiles& outputs, const std::string& folder, const std::string& path);

// Records a file (its exact path) in the run's `temp` folder for deletion at exit.
void addtempfile(platform::TempFolder& temp, const std::string& path);

// Makes the folder part of `path` the run's folder (`currentfolder`), against
// which relative names are resolved. The process's current folder never changes.
void gotofolder(std::string& currentfolder, const std::string& path);
// Where the ";" comment of a specification line starts (npos for none): a
// ";" inside double quotes is part of the quoted text, such as a file name.
std::size_t commentstart(const std::string& line);
// The line without its ";" comment, control characters blanked, trimmed; ""
// when only blanks, tabs and commas remain.
std::string stripcomment(const std::string& line);

// The run's numbered output files (its text reader's input files too), for
// a routine that takes a FileSink and for the run's own steps.
class RunFiles final : public FileSink {
public:
    explicit RunFiles(Analysis& a) : a_(a) {}
    // Opens `path` for output as file `n`; file 1 becomes the report file.
    // The earlier file of that name stays until the output is closed
    // complete. Refuses (error 37, place in `outputline`) a path that is the
    // same file as an input of the run: every output is checked here. A
    // failure shows two status lines and leaves error 50 pending.
    bool open(const std::string& path, int n) override;
    // One line and CR LF to output file `n`. A write that fails stops the
    // run with a message naming the file.
    void print(int n, const std::string& line) override;
    // Closes file `n` (output or input); closing file 1 ends the report
    // file. An output is complete: it now replaces the earlier file of its name.
    void close(int n) override;
    // Closes output file `n` as incomplete: the earlier file stays as it was.
    void discard(int n) override;
    // A fresh name in the run's temporary folder: the first three characters
    // of `prefix`, a unique part, then `extension`; recorded for deletion at
    // exit. "" after a failure.
    std::string tempname(const std::string& prefix, const std::string& extension) override;

private:
    Analysis& a_;
};

// Shows "Analyzed in time of " with the time since `starttime` (seconds since
// midnight), and reports it when `reported` (Write iterations=) is set.
void analysistime(ReportSink& report, float starttime, bool reported);
// "Analyzed in time of  h: m: s" for the seconds between the two timer values.
std::string analysistimetext(float starttime, float now);
// Seconds since midnight, local time.
float secondsSinceMidnight();

}  // namespace kelvor
