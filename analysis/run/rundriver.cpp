#include "analysis/run/rundriver.h"

#include <ctime>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "analysis/core/banner.h"
#include "analysis/core/defaults.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/filerequests.h"
#include "analysis/core/files.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/reportlines.h"
#include "analysis/core/runfolder.h"
#include "analysis/core/runstop.h"
#include "analysis/core/specerrors.h"
#include "analysis/core/waits.h"
#include "analysis/run/commandline.h"
#include "analysis/run/phases.h"
#include "analysis/run/runparts.h"
#include "analysis/run/settingsfile.h"
#include "analysis/state/analysis.h"
#include "common/textutil.h"

namespace fs = std::filesystem;

namespace kelvor {

int exitstatus(RunEnd end) {
    switch (end) {
        case RunEnd::normal: return 0;
        case RunEnd::halted: return 1;
        case RunEnd::stopped:
        case RunEnd::direct: return 2;
    }
    return 2;
}

namespace {

std::string nowtext() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

std::string currentdirectory() {
    std::error_code ec;
    fs::path p = fs::current_path(ec);
    return ec ? std::string() : p.string();
}

// Makes the folder part of `path` the run's folder and announces a change.
void gotospecfolder(Analysis& a, const std::string& path) {
    RunReport report(a);
    std::string before = a.currentfolder;
    gotofolder(a.currentfolder, path);
    if (a.currentfolder != before) report.show("Current folder: " + a.currentfolder);
}

// Start-up steps: defaults, screen banner, working lists, temporary folder.
Flow startup(Analysis& a) {
    RunReport report(a);
    setdefaults(a);
    a.run.starttime = secondsSinceMidnight();
    a.startedprocesses.clear();
    a.run.notimer = false;
    a.rundate = nowtext();
    report.show(" " + bannertext());
    report.show(a.rundate);
    a.currentfolder = currentdirectory();
    report.show("Current folder: " + a.currentfolder);
    startingsizes(a.arrays);
    errorcheck(a);
    if (a.run.errornumber != 0) return Flow::halt;
    runinitialsettings(a);
    // A message box of the settings was cancelled (always so in batch mode).
    if (a.run.cancelled) keypoll(a);
    if (a.run.errornumber != 0) {
        errorcheck(a);
        return Flow::halt;
    }
    a.spec.collectcomments = true;
    return Flow::go;
}

// Shows a command-line refusal with its number and text.
Flow refusecommandline(Analysis& a, int error) {
    a.run.errornumber = static_cast<std::int16_t>(error);
    std::string place = "Command line";
    specerrors(a, place, a.arrays.nfacets, a.arrays.datafacets, 255, 0, "");
    return Flow::halt;
}

// An interactive run: a window shows it, and it stays open after the run.
bool interactiverun(const Analysis& a) { return !a.run.batch && a.host.interactive(); }

// Confirms the specification file and makes its folder current.
Flow specificationfile(Analysis& a) {
    RunReport report(a);
    SpecState& s = a.spec;
    for (;;) {
        if (s.specfile.empty()) {
            report.red("Use Files pull-down menu for Specification File Name, or Ctrl+O");
            // Without a window nobody can name the file: there is nothing to wait for.
            if (!a.host.interactive()) return Flow::exit;
            // A stop while nobody has named a file leaves through the exit
            // path, which tells a window closed (a normal end) from a stop signal.
            try {
                while (s.specfile.empty()) {
                    keypoll(a);
                    waitseconds(a, 0.1);
                }
            } catch (const RunStop&) {
                return Flow::exit;
            } catch (const RunFailure&) {
                return Flow::exit;
            }
        }
        a.textfiles.utf8close(3);  // the file of an earlier attempt
        std::string name = s.specfile;
        if (name.back() == '/') {
            gotospecfolder(a, name);
            name = " ";
        }
        if (name == "*") name = " ";
        std::string kind = "Specification";
        filenameask(a, name, kind, "in", 3, "R", "N", 105, "*.txt");
        std::error_code ec;
        const std::string file = inrunfolder(a.currentfolder, name);
        bool found = !name.empty() && fs::is_regular_file(file, ec);
        if (!found || a.run.errornumber != 0) {
            if (a.run.batch || !a.host.interactive()) {
                if (a.run.errornumber != 0 && !name.empty()) {
                    std::string place = "Specification";
                    specerrors(a, place, 0, 0, 255, 0, name);
                    return Flow::halt;
                }
                return Flow::exit;
            }
            s.specfile.clear();
            a.run.errornumber = 0;
            continue;
        }
        s.specfile = fs::absolute(file, ec).lexically_normal().string();
        gotospecfolder(a, s.specfile);
        report.show("Processing specifications from \"" + s.specfile + "\"");
        a.host.specificationKnown(s.specfile);
        if (!s.extraspecs.empty() || a.settings.xtraask != YesNo::yes || !interactiverun(a)) break;
        // The prompt's "Specification File Edit" may change the file: it is
        // read again afterwards.
        a.textfiles.utf8close(3);
        std::string typed;
        bool accepted = a.host.extraSpecPrompt(typed, s.specfile);
        stopifmarked(a);
        if (!accepted) {
            report.red("*** Cancelled ***");
            s.specfile.clear();
            a.run.errornumber = 0;
            continue;
        }
        std::istringstream items(typed);
        for (std::string item; items >> item;) s.extraspecs.push_back(item);
        openinput(a, s.specfile, 3);
        if (a.run.errornumber != 0) return Flow::halt;
        break;
    }
    return Flow::go;
}

// End-of-run steps after a normal end or a halt: the outputs are settled
// together first. The observation store's work files stay open: the window's
// menus pass over the store until closedown closes them.
void endofrun(Analysis& a, RunOutputs keep) {
    // Only a report this run wrote is announced: an earlier file of its name is not.
    const bool reportwritten = keep != RunOutputs::none && a.report.outputfiles.isopen(1);
    settleoutputs(a, keep);
    closeallfiles(a);
    a.report.reporton = "Y";
    a.report.reportdefault = "Y";
    RunReport runreport(a);
    analysistime(runreport, a.run.starttime, a.settings.writeiteration != 0);
    if (!a.constraintnote.empty()) runreport.warn(a.constraintnote);
    if (!a.subsetnote.empty()) runreport.warn(a.subsetnote);
    std::string& out = a.spec.outputfile;
    const std::string report = inrunfolder(a.currentfolder, out);
    if (!reportwritten) out.clear();
    if (!out.empty()) {
        std::error_code ec;
        if (!fs::is_regular_file(report, ec) || fs::file_size(report, ec) == 0 || ec) out.clear();
    }
    if (!out.empty()) RunReport(a).show("Output to " + out);
    if (interactiverun(a) && !stopping(a)) {
        a.host.enableOutputMenus(a);
        a.host.runEnded(a, out.empty() ? out : report);
    }
}

// Leaves through the exit path: the main window closes, which ends the program.
RunEnd exitpath(Analysis& a, RunEnd end) {
    closedown(a);
    return end;
}

// After the end-of-run steps an interactive run keeps its window open for the
// menus; a batch run ends.
RunEnd endpath(Analysis& a, RunEnd end) {
    if (interactiverun(a) && !stopping(a)) return end;
    return exitpath(a, end);
}

// An output that could not be written costs only the run's other outputs,
// which keep their earlier files: the report is still written, with the
// tables made so far, the failure and the outputs not written, and is
// announced; the run ends as a stop.
RunEnd failedoutputpath(Analysis& a) {
    RunControl& r = a.run;
    r.runstate = RunState::running;
    r.cancelled = false;
    a.report.reporton = "Y";
    const bool reportwritten = a.report.outputfiles.isopen(1);
    settleoutputs(a, RunOutputs::failed);
    closeallfiles(a);
    std::string& out = a.spec.outputfile;
    if (!reportwritten || stopping(a)) out.clear();
    if (!out.empty()) RunReport(a).show("Output to " + out);
    r.runstate = RunState::stopping;
    r.cancelled = true;
    return exitpath(a, RunEnd::stopped);
}

RunEnd haltpath(Analysis& a) {
    RunReport report(a);
    a.run.errornumber = 0;
    a.constraintnote.clear();
    a.subsetnote.clear();
    report.show("Execution halted");
    // The report shows why the run halted: warnings still held for Table 1,
    // the error among them, go to it now.
    if (!a.report.reportfilename.empty() && !a.report.messagesout) {
        a.report.reporton = "Y";
        writeheldmessages(report, a.report);
    }
    endofrun(a, RunOutputs::reportonly);
    return endpath(a, RunEnd::halted);
}

RunEnd runphases(Analysis& a, const std::vector<std::string>& args) {
    // Every output of the run waits for the others until its end.
    a.report.outputfiles.hold(true);
    Flow f = startup(a);
    if (f == Flow::exit) return exitpath(a, RunEnd::stopped);
    if (f == Flow::halt) return haltpath(a);

    if (int error = readcommandline(a.spec, a.run, args); error != 0) {
        return refusecommandline(a, error) == Flow::exit ? exitpath(a, RunEnd::stopped) : haltpath(a);
    }
    if (a.run.batch && a.spec.specfile.empty()) return exitpath(a, RunEnd::normal);
    if (!a.run.batch && a.host.interactive()) {
        a.host.showWindow();
        a.run.windowshown = true;
    }
    f = specificationfile(a);
    // Nobody naming a file is a normal end; a stop signal meanwhile is a stop.
    if (f == Flow::exit)
        return exitpath(a, a.spec.specfile.empty() && !a.run.interrupted ? RunEnd::normal : RunEnd::stopped);
    if (f == Flow::halt) return haltpath(a);

    using Phase = Flow (*)(Analysis&);
    static constexpr Phase phases[] = {
        specificationphase, reportopening, workfilesphase, datalinesphase, preparationphase,
        estimationphase,    subsetphase,   fitphase,       outputphase,
    };
    for (Phase phase : phases) {
        f = phase(a);
        if (f == Flow::go && stopping(a)) f = Flow::exit;
        if (f == Flow::go && phase == fitphase) a.host.enableGraphs(a);
        switch (f) {
            case Flow::go: continue;
            case Flow::exit: return exitpath(a, RunEnd::stopped);
            case Flow::halt: return haltpath(a);
            case Flow::direct: settleoutputs(a, RunOutputs::none); return RunEnd::direct;
        }
    }
    endofrun(a, RunOutputs::all);
    return endpath(a, RunEnd::normal);
}

}  // namespace

RunEnd runanalysis(Analysis& a, const std::vector<std::string>& args) {
    std::string failure;
    bool outputfailed = false;
    {
        // Every stop and failure raised below is thrown to here; the driver
        // alone closes down.
        const Driving driving(a);
        try {
            const RunEnd end = runphases(a, args);
            // A stop noticed while the run was ending still discarded its files.
            return a.run.interrupted ? RunEnd::stopped : end;
        } catch (const RunStop&) {
            return exitpath(a, RunEnd::stopped);
        } catch (const RunFailure&) {
            outputfailed = a.run.outputfailed && !a.run.interrupted;
            if (!outputfailed) return exitpath(a, RunEnd::stopped);
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    // Outside the driving scope, where a failure of the report itself only marks the run.
    if (outputfailed) return failedoutputpath(a);
    // Outside the driving scope: the failure's message marks the stop, no throw.
    internalerror(a, std::string("runanalysis :") + " 0 " + failure);
    return exitpath(a, RunEnd::stopped);
}

}  // namespace kelvor
