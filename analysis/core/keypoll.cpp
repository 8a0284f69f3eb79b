#include "analysis/core/keypoll.h"

#include "analysis/core/errorreporter.h"
#include "analysis/core/files.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/runstop.h"
#include "analysis/core/screenlines.h"
#include "analysis/core/specerrors.h"
#include "analysis/core/waits.h"
#include "analysis/core/workfiles.h"
#include "analysis/state/analysis.h"

namespace kelvor {

void applystepcommand(RunControl& r, StepCommand step) {
    if (step == StepCommand::bigger) {
        if (r.newton == 0.0f) {
            r.stepfactor = r.stepfactor * 1.5f;
        } else {
            r.newton = r.newton * 1.1f;
            if (r.newton > 1.0f) r.newton = 1.0f;
        }
    } else if (step == StepCommand::smaller) {
        if (r.newton == 0.0f) {
            r.stepfactor = r.stepfactor * 0.75f;
        } else {
            r.newton = r.newton * 0.9f;
        }
    }
}

void requestclose(Analysis& a) {
    a.host.postClose();
    if (a.host.interactive()) return;
    // A console closes at once, through the stop that the driver catches.
    raisestop(a);
}

namespace {

// Applies every waiting command to the run, in the order posted.
void takequeued(Analysis& a) {
    RunControl& r = a.run;
    for (HostCommand& c : a.host.commands().takeall()) {
        switch (c.kind) {
            case HostCommandKind::stepbigger: r.pendingstep = StepCommand::bigger; break;
            case HostCommandKind::stepsmaller: r.pendingstep = StepCommand::smaller; break;
            case HostCommandKind::pause: r.paused = true; break;
            case HostCommandKind::resume: r.paused = false; break;
            case HostCommandKind::finish: r.fastforward = true; break;
            case HostCommandKind::cancel:
                r.cancelled = true;
                r.runstate = RunState::stopping;
                break;
            case HostCommandKind::newton: r.newton = c.value; break;
            case HostCommandKind::query: a.settings.query = c.text == "Q" ? 0 : -1; break;
            case HostCommandKind::specfile:
                if (a.spec.specfile.empty()) a.spec.specfile = c.text;
                break;
            case HostCommandKind::restart:
                r.restartcmd = std::move(c.text);
                r.restartargs = std::move(c.args);
                break;
            case HostCommandKind::closeonexit: a.settings.closeonexit = choiceof<YesNoAsk>(c.text); break;
            case HostCommandKind::settings:
                if (c.change) c.change(a.settings);
                break;
            case HostCommandKind::clearerror: r.errornumber = 0; break;
            case HostCommandKind::screenmode: a.report.screenmode = static_cast<std::int16_t>(c.value); break;
        }
    }
}

}  // namespace

void takecommands(Analysis& a) {
    takequeued(a);
    RunControl& r = a.run;
    // The window's timer: a progress mark is due after 30 ticks.
    for (int ticks = a.host.commands().taketicks(); ticks > 0 && !r.progressdue; --ticks) {
        if (r.progressticks < 30) {
            ++r.progressticks;
        } else {
            r.progressdue = true;
            r.progressticks = 0;
        }
    }
}

void sendcommand(Analysis& a, HostCommand command) {
    a.host.commands().post(std::move(command));
    takequeued(a);
}

void waitseconds(Analysis& a, double seconds) {
    if (a.run.notimer) {
        keypoll(a);
        return;
    }
    double due = seconds;
    for (;;) {
        bool input = a.host.waitForInput(due);
        keypoll(a);
        if (stopping(a)) return;
        // The timer is up and stays so: poll again at once until the close
        // request that the cancel asked for has stopped the run.
        if (!input && a.run.cancelled) {
            due = 0;
            continue;
        }
        return;
    }
}

void keypoll(Analysis& a) {
    RunControl& r = a.run;
    a.host.pumpMessages();
    takecommands(a);
    if (!r.interrupted && r.closingphase == ClosingPhase::open && a.host.stopRequested()) {
        r.interrupted = true;
        r.cancelled = true;
        a.host.screenLine(ScreenLine::red,
                          "Stop requested: the run ends; none of its report and output files is written");
    }
    if (r.cancelled) {
        if (r.closingphase == ClosingPhase::open) {
            requestclose(a);
            a.host.pumpMessages();
            // Inside the driver, or a window handler that catches, the stop
            // goes there now; elsewhere (the window's timer after the run)
            // the window's close ends the run.
            if (r.driving > 0 || catchable(a)) raisestop(a);
        }
        return;
    }
    r.pollcount = 0;
    if (r.runstate != RunState::running) return;  // a poll further up is running, or the run stops
    r.runstate = RunState::polling;
    if (r.closingphase == ClosingPhase::open) {
        while (r.paused && !r.cancelled && r.closingphase == ClosingPhase::open) {
            waitseconds(a, 0.5);
            a.host.pumpMessages();
            takecommands(a);
        }
        if (r.pendingstep != StepCommand::none) {
            const StepCommand step = r.pendingstep;
            r.pendingstep = StepCommand::none;
            if (r.iterating) applystepcommand(r, step);
        }
        if (r.closingphase == ClosingPhase::open && r.cancelled) {
            a.host.pumpMessages();
            requestclose(a);
            a.host.pumpMessages();
            if (r.driving > 0 || catchable(a)) raisestop(a);
        }
    }
    if (r.runstate == RunState::polling) r.runstate = RunState::running;
}

void errorcheck(Analysis& a) {
    if (showpendingerror(a)) keypoll(a);
}

void closefiles(Analysis& a) {
    closeallfiles(a);
    for (int slot : {1, 14, 19, 20}) closeworkfile(a.store.workfiles, slot);
}

void closedown(Analysis& a) {
    RunControl& r = a.run;
    if (r.closingphase == ClosingPhase::closing) {
        a.host.pumpMessages();
        return;
    }
    if (r.closingphase == ClosingPhase::closed) return;
    takecommands(a);  // a restart (or a settings change) asked for with the close
    r.closingphase = ClosingPhase::closing;
    r.cancelled = true;
    r.runstate = RunState::stopping;  // a run still going further up must stop without touching closed files
    closefiles(a);
    if (a.settings.closeonexit == YesNoAsk::yes) a.startedprocesses.closeAll();
    a.temp.removeAll();
    if (!r.restartcmd.empty()) {
        std::string command;
        command.swap(r.restartcmd);
        std::vector<std::string> args;
        args.swap(r.restartargs);
        runprogram(a.currentfolder, command, args, nullptr);
    }
    r.closingphase = ClosingPhase::closed;
    a.host.pumpMessages();
}

}  // namespace kelvor
