/*
 * Opens, writes and closes the run's numbered files and decides at its end which outputs take the
 * place of earlier files. The shared state is in Analysis: the output table, the text reader, the
 * noted input files, the temporary folder and the pending error number. A path is resolved against
 * the run's folder and compared with the files on the other side before it is opened, so that an
 * input and an output cannot be one file. Outputs closed while the run holds them wait for
 * settleoutputs, which must run before the holding ends; closeallfiles calls it when nobody else
 * has. The small text and time helpers further down keep no state.
 */
#include "analysis/core/files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <system_error>

#include "analysis/core/errorreporter.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/runfolder.h"
#include "analysis/core/screenlines.h"
#include "analysis/state/analysis.h"
#include "common/numbertext.h"
#include "common/textutil.h"
#include "common/utf8text.h"

namespace fs = std::filesystem;

namespace kelvor {

// An empty name matches nothing, not even another empty one. The system's own test comes first
// because it sees through links; when it reports an error, as for two files not yet made, the
// paths are compared after their existing leading part is resolved.
bool samefile(const std::string& x, const std::string& y) {
    if (x.empty() || y.empty()) return false;
    std::error_code ec;
    bool same = fs::equivalent(x, y, ec);
    if (!ec) return same;
    std::error_code ex, ey;
    const fs::path px = fs::weakly_canonical(x, ex), py = fs::weakly_canonical(y, ey);
    return !ex && !ey && px == py;
}

// A plain text comparison, so `folder` must come without a final slash and both paths in the same
// form. With folder "/t/k", "/t/k/a" is inside, while "/t/kx/a" fails on the slash test and
// "/t/k/" on the length test.
bool inworkfolder(const std::string& folder, const std::string& path) {
    return !folder.empty() && path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

bool RunFiles::open(const std::string& path, int n) {
    Analysis& a = a_;
    // The number is freed before the clash test, so even a refused open has already closed the
    // file that was there.
    close(n);
    if (!inputclash(a.spec, a.report.inputfiles, a.currentfolder, path).empty()) {
        // Never empty a file that the run reads.
        a.report.outputline = path;
        a.run.errornumber = 37;
        return false;
    }
    const std::string file = inrunfolder(a.currentfolder, path);
    int error = a.report.outputfiles.open(n, file, inworkfolder(a.temp.path(), file));
    if (error == 0) {
        if (n == 1) a.report.reportfilename = path;
        // An error already pending, for instance from the close above, makes the result false
        // although the new file is open.
        return a.run.errornumber == 0;
    }
    // The report's place names the system's reason: it is refused as an output.
    if (n == 1) a.report.outputline = path + " - " + std::strerror(error);
    RunReport report(a);
    report.show("Failure opening output file: " + path);
    report.show("Kelvor: Error reported is:" + numbertext(error) + " for" + numbertext(n));
    // When the run is already stopping, its pending error number is left as it is.
    if (!stopping(a)) a.run.errornumber = 50;
    return false;
}

// An empty result covers both outcomes: a refusal leaves error 37 with the target in `outputline`,
// while a failed reservation marks the run's outputs as failed and goes to failedwrite. The caller
// must test for it before starting the other program.
std::string reserveoutput(Analysis& a, const std::string& target, const std::string& extension) {
    if (!inputclash(a.spec, a.report.inputfiles, a.currentfolder, target).empty()) {
        a.report.outputline = target;
        a.run.errornumber = 37;
        return {};
    }
    int error = 0;
    std::string writing = a.report.outputfiles.reserve(inrunfolder(a.currentfolder, target), extension, error);
    if (writing.empty()) {
        a.run.outputfailed = true;
        failedwrite(a, target, error);
    }
    return writing;
}

std::string reservedoutput(const OutputFiles& outputs, const std::string& folder, const std::string& target) {
    return outputs.reservedfor(inrunfolder(folder, target));
}

bool settlechildoutput(Analysis& a, const std::string& writing, bool made, const std::string& failure) {
    OutputFiles& files = a.report.outputfiles;
    if (!made) {
        files.dropreserved(writing);
        if (!stopping(a)) outputfailed(a, failure);
        return false;
    }
    files.holdreserved(writing);
    // While the run holds its outputs the file only joins them, and true means that it waits for
    // settleoutputs. Outside a run nothing would settle it later, so it is placed here.
    if (files.holding()) return true;
    std::string failed;
    if (int error = files.placeheld(failed); error != 0) {
        outputfailed(a, "Failure writing output file: " + failed + " - " + std::strerror(error));
        return false;
    }
    return true;
}

void outputfailed(Analysis& a, const std::string& message) {
    // Holding tells a run in progress from a request made after it, since settleoutputs ends the
    // holding.
    if (a.report.outputfiles.holding()) {
        a.run.outputfailed = true;
        problemstop(a, message);
    } else
        RunReport(a).warn(message);
}

// The mirror of the test in RunFiles::open: reading a file that is still open as an output is
// refused with error 37. Only a successful open notes the path, which is what later lets
// inputclash refuse it as an output.
void openinput(Analysis& a, const std::string& path, int n) {
    if (!outputclash(a.report.outputfiles, a.currentfolder, path).empty()) {
        a.report.outputline = path;
        a.run.errornumber = 37;
        return;
    }
    // Cleared first, as a successful call need not reset errno and an old value would be reported
    // as the reason. It is read straight after the open, before other calls can change it; EIO
    // stands in when no reason was set.
    errno = 0;
    auto result = a.textfiles.utf8open(n, inrunfolder(a.currentfolder, path));
    int error = errno != 0 ? errno : EIO;
    if (result == TextFiles::OpenResult::ok) {
        noteinputfile(a.report.inputfiles, a.currentfolder, path);
        return;
    }
    if (result == TextFiles::OpenResult::inuse) error = EBUSY;
    RunReport report(a);
    report.show("Failure opening input file: " + path);
    report.show("Kelvor: Error reported is:" + numbertext(error) + " for " + path);
    if (!stopping(a)) a.run.errornumber = 50;
}

// One number may belong to an output or to the text reader, so both are asked, and closing a
// number that is not open does nothing. A failed close of an output other than the report also
// sets `outputfailed`.
void RunFiles::close(int n) {
    Analysis& a = a_;
    OutputFiles& files = a.report.outputfiles;
    if (n == 1) a.report.reportfilename.clear();
    if (files.isopen(n)) {
        // Taken while the number is still open, because the failure message needs it after the
        // close.
        std::string path = files.pathof(n);
        if (int error = files.close(n); error != 0) {
            if (n != 1) a.run.outputfailed = true;
            failedwrite(a, path, error);
        }
    }
    if (a.textfiles.isopen(n)) a.textfiles.utf8close(n);
}

void RunFiles::discard(int n) {
    Analysis& a = a_;
    if (n == 1) a.report.reportfilename.clear();
    a.report.outputfiles.discard(n);
}

void closeallfiles(Analysis& a) {
    // Must come first: with the outputs still held, closing the report below would not settle
    // them.
    if (a.report.outputfiles.holding()) settleoutputs(a, RunOutputs::none);
    // The report is whole whenever the run ends by itself; any other output
    // still open was left unfinished by its writer.
    RunFiles files(a);
    if (a.run.interrupted)
        files.discard(1);
    else
        files.close(1);
    for (const auto& [n, path] : a.report.outputfiles.openfiles()) files.discard(n);
    a.textfiles.closeall();
}

// The order matters: unfinished files are discarded, then the held ones unless everything is kept,
// then the warning is written while the report is still open, then the report is closed, and last
// the held files are put in place.
void settleoutputs(Analysis& a, RunOutputs keep) {
    OutputFiles& files = a.report.outputfiles;
    std::vector<std::string> dropped;
    for (const auto& [n, path] : files.openfiles()) {
        if (n == 1 && keep != RunOutputs::none) continue;
        // The run's scratch files are no output of the user's.
        if (!inworkfolder(a.temp.path(), path)) dropped.push_back(path);
        RunFiles(a).discard(n);
    }
    if (keep != RunOutputs::all)
        for (std::string& path : files.discardheld())
            if (std::find(dropped.begin(), dropped.end(), path) == dropped.end()) dropped.push_back(std::move(path));
    std::string names;
    for (const std::string& path : dropped) names += (names.empty() ? " " : ", ") + path;
    // With "/r/a" and "/r/b" dropped, the line ends in "kept: /r/a, /r/b".
    const std::string line = "Output files not written, the earlier files kept:" + names;
    // After a failed output the report names what was not written.
    if (keep == RunOutputs::failed && !dropped.empty()) RunReport(a).warn(line);
    if (keep != RunOutputs::none && files.isopen(1)) {
        std::string path = files.pathof(1);
        a.report.reportfilename.clear();
        // The report is closed before the other outputs are placed, so that its failure can still
        // discard them and leave their earlier files untouched.
        if (int error = files.close(1); error != 0) {
            dropped.push_back(path);
            for (std::string& p : files.discardheld()) dropped.push_back(std::move(p));
            files.hold(false);
            failedwrite(a, path, error);
        }
    }
    std::string failed;
    if (int error = files.placeheld(failed); error != 0) failedwrite(a, failed, error);
    files.hold(false);
    // A halted run writes its report alone, as the halt says; only a stopped
    // or failed run names the outputs it did not write.
    if (dropped.empty() || keep == RunOutputs::failed || (keep != RunOutputs::none && !stopping(a))) return;
    // Two cases get here with dropped files: nothing was to be kept, or the run is stopping. A
    // stopping run sends the line straight to the screen.
    if (stopping(a))
        a.host.screenText(ScreenLine::red, line, kRed, true);
    else
        RunReport(a).red(line);
}

void opentablefile(Analysis& a, const std::string& path) {
    RunFiles(a).open(path, 1);
    // An error pending here leaves the table format and the screen and HTML settings as they were.
    if (a.run.errornumber != 0) return;
    // Compared in lower case, so "Run.HTM" gives web tables too. Another ending takes the text
    // format of the settings, with web replaced by ASCII so that no HTML goes into a plain text
    // file.
    const std::string name = asciilower(path);
    if (endswith(name, ".htm") || endswith(name, ".html"))
        a.settings.tableformat = TextForm::web;
    else
        a.settings.tableformat = a.settings.ascii == TextForm::web ? TextForm::ascii : a.settings.ascii;
    a.report.screenmode = 0;
    a.report.htmlstarted = 0;
}

void RunFiles::print(int n, const std::string& line) {
    Analysis& a = a_;
    // A number that is not open is a mistake of the calling code, so it is reported as an internal
    // error and not as a failed write.
    if (!a.report.outputfiles.isopen(n)) {
        internalerror(a, internalerrortext("printline", n, 52, "Bad file name or number"));
        return;
    }
    errno = 0;
    if (!a.report.outputfiles.write(n, line + "\r\n", false)) writefailure(a, n);
}

void noteinputfile(std::vector<std::string>& inputfiles, const std::string& folder, const std::string& path) {
    std::error_code ec;
    // Made absolute and normalized as text, so "x/../b.txt" and "b.txt" are kept once. Links are
    // not resolved here; samefile sees through them when the list is searched. If no absolute path
    // can be had, the name is kept as given.
    std::string full = fs::absolute(inrunfolder(folder, path), ec).lexically_normal().string();
    if (ec) full = path;
    for (const std::string& p : inputfiles)
        if (p == full) return;
    inputfiles.push_back(full);
}

// Looks at the specification file, then the noted inputs, then the Data= names, and returns the
// first match. A data file is returned as written in Data= without its quotes, not as a resolved
// path.
std::string inputclash(const SpecState& spec, const std::vector<std::string>& inputfiles, const std::string& folder,
                       const std::string& given) {
    const std::string path = inrunfolder(folder, given);
    if (samefile(path, spec.specfile)) return spec.specfile;
    for (const std::string& input : inputfiles)
        if (samefile(path, input)) return input;
    // The data files are not open yet when the output files are.
    const std::string& data = spec.datafiles;
    std::size_t start = 0;
    // Splits the names at "+". For "a+b" the starts are 0 and 2, and the next start, 4, is past
    // the size of 3 and ends the loop. The "<=" gives a last pass with an empty name after a final
    // "+".
    while (start <= data.size()) {
        std::size_t plus = data.find('+', start);
        if (plus == std::string::npos) plus = data.size();
        std::string name = stripquotes(data.substr(start, plus - start));
        if (samefile(path, inrunfolder(folder, name))) return name;
        start = plus + 1;
    }
    return {};
}

// The path returned is the one the output table holds, which can be spelled differently from
// `given`.
std::string outputclash(const OutputFiles& outputs, const std::string& folder, const std::string& given) {
    const std::string path = inrunfolder(folder, given);
    for (const auto& [n, output] : outputs.openfiles())
        if (samefile(path, output)) return output;
    return {};
}

std::string RunFiles::tempname(const std::string& prefix, const std::string& extension) {
    Analysis& a = a_;
    std::string name;
    try {
        // Like the system's unique names: three characters of the prefix.
        // Letters and digits only (others become "_"), so that no table
        // heading can reach outside the folder; without any, "tmp".
        std::string head = prefix.substr(0, 3);
        bool named = false;
        for (char& c : head) {
            // The cast is needed because isalnum is undefined for negative values, which bytes
            // beyond ASCII can be. "A/b c" gives "A_b", and "///" gives "tmp".
            if (std::isalnum(static_cast<unsigned char>(c)))
                named = true;
            else
                c = '_';
        }
        if (!named) head = "tmp";
        // The folder is made at the first request, under the folder of the settings. If no file
        // can be made there, create() is called once more without that folder and the request
        // repeated before giving up.
        if (!a.temp.ready()) a.temp.create(a.settings.folder);
        std::string made = a.temp.newFile(head, ".tmp");
        if (made.empty()) {
            a.temp.create();
            made = a.temp.newFile(head, ".tmp");
        }
        if (made.empty()) {
            internalerror(
                a, internalerrortext("tempfilename", 0, 75, "No temporary file could be made in " + a.temp.path()));
            return {};
        }
        // The empty ".tmp" file stays, so that no later request gets the same stem.
        name = made.substr(0, made.size() - 4);
        addtempfile(a.temp, name + extension);
        if (!stopping(a)) name += extension;
    } catch (const std::exception& e) {
        internalerror(a, internalerrortext("tempfilename", 0, 0, e.what()));
    }
    return name;
}

void addtempfile(platform::TempFolder& temp, const std::string& path) {
    // System calls end a path at the first zero byte, so the recorded name is cut there too;
    // without one, find gives npos and the whole path is kept.
    std::string cut = path.substr(0, path.find('\0'));
    temp.record(cut);
}

void gotofolder(std::string& currentfolder, const std::string& path) {
    const std::string named = folderof(currentfolder, path);
    if (named.empty()) return;  // a bare name: the folder stays
    // The folder becomes the run's own (as the system names it, links
    // resolved); the process's current folder stays where it was.
    std::error_code ec;
    const fs::path folder = fs::canonical(named, ec);
    // A folder that does not exist, or a path that is no folder, leaves the run's folder unchanged
    // and raises no error.
    if (!ec && fs::is_directory(folder, ec)) currentfolder = folder.string();
}

// For the line "a;b" ; x, quotes included, the result is 6, since the first semicolon is inside
// the quotes. A quote left open hides the semicolons after it.
std::size_t commentstart(const std::string& line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ';' && !quoted)
            return i;
    }
    return std::string::npos;
}

std::string stripcomment(const std::string& line) {
    std::size_t semi = commentstart(line);
    std::string t;
    if (semi == std::string::npos)
        t = trimblanks(line);
    else if (semi > 0)
        t = trimblanks(line.substr(0, semi));
    if (t.empty()) return t;
    bool meaningful = false;
    // Goes through the whole text even after something meaningful is found, because control
    // characters must be blanked throughout. The unsigned type keeps UTF-8 bytes from counting as
    // control characters. Blanking can leave new blanks at the ends, hence the second trim.
    for (std::size_t i = t.size(); i-- > 0;) {
        unsigned char c = static_cast<unsigned char>(t[i]);
        if (c < ' ' && c != '\t') t[i] = ' ';
        if (t[i] != '\t' && t[i] != ' ' && t[i] != ',') meaningful = true;
    }
    return meaningful ? trimblanks(t) : std::string();
}

// From 86390 to 20 the difference is -86370, and adding a day gives 30 seconds. 3725 seconds
// become 1 hour, 62 - 60 = 2 minutes and 5 seconds, shown as " 1: 2: 5". A run longer than a day
// shows only the part beyond whole days.
std::string analysistimetext(float starttime, float now) {
    // Whole seconds, halves to the even neighbour.
    long long seconds = static_cast<long long>(std::nearbyint(now - starttime));
    if (seconds < 0) seconds += 86400;  // the run passed midnight
    long long hours = seconds / 3600;
    long long minutes = seconds / 60 - hours * 60;
    seconds %= 60;
    auto two = [](long long v) {
        std::string t = "  " + numbertext(v);
        // The last two characters, so a single digit gets a leading blank and the columns keep
        // their width.
        return t.substr(t.size() - 2);
    };
    return "Analyzed in time of " + two(hours) + ":" + two(minutes) + ":" + two(seconds);
}

void analysistime(ReportSink& report, float starttime, bool reported) {
    std::string text = analysistimetext(starttime, secondsSinceMidnight());
    report.show(text);
    if (!report.stopping() && reported) report.line(text);
}

float secondsSinceMidnight() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
    // A float late in the day has steps of 1/128 second, so the fraction is coarse;
    // analysistimetext rounds to whole seconds anyway.
    return static_cast<float>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) +
           static_cast<float>(micros) / 1e6f;
}

bool openreport(Analysis& a, const std::string& path) {
    opentablefile(a, path);
    // RunFiles::open clears the report name through close and sets it only after a successful
    // open, so an earlier report's name cannot pass for success here.
    return !a.report.reportfilename.empty();
}

void closereport(Analysis& a) { RunFiles(a).close(1); }

}  // namespace kelvor
