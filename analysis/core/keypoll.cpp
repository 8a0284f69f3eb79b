#include "analysis/core/keypoll.h"

#include "analysis/core/analysis.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/files.h"
#include "analysis/core/reportlines.h"
#include "analysis/core/specerrors.h"
#include "analysis/core/waits.h"
#include "analysis/core/workfiles.h"

namespace kelvor {

void applystepcommand(Analysis& a, const std::string& key) {
    RunControl& r = a.run;
    if (key == "+") {
        if (r.newton == 0.0f) {
            r.stepfactor = r.stepfactor * 1.5f;
        } else {
            r.newton = r.newton * 1.1f;
            if (r.newton > 1.0f) r.newton = 1.0f;
        }
    } else if (key == "-") {
        if (r.newton == 0.0f) {
            r.stepfactor = r.stepfactor * 0.75f;
        } else {
            r.newton = r.newton * 0.9f;
        }
    }
}

void requestclose(Analysis& a) {
    a.host.postClose();
    if (!a.host.interactive()) closedown(a);
}

void keypoll(Analysis& a) {
    RunControl& r = a.run;
    a.host.pumpMessages();
    if (r.interrupted == 0 && r.closingphase == 0 && a.host.stopRequested()) {
        r.interrupted = -1;
        r.cancelled = -1;
        a.host.screenLine(ScreenLine::red,
                          "Stop requested: the run ends; none of its report and output files is written");
    }
    if (r.cancelled != 0) {
        if (r.closingphase == 0) {
            requestclose(a);
            a.host.pumpMessages();
        }
        return;
    }
    r.pollcount = 0;
    if (r.runstate != 0) return;  // a poll further up is running, or the run stops
    r.runstate = 1;
    if (r.closingphase == 0) {
        while (r.paused != 0 && r.cancelled == 0 && r.closingphase == 0) {
            waitseconds(a, 0.5);
            a.host.pumpMessages();
        }
        if (!r.pendingkey.empty()) {
            std::string key;
            key.swap(r.pendingkey);
            if (r.iterating == -1) applystepcommand(a, key);
        }
        if (r.closingphase == 0 && r.cancelled != 0) {
            a.host.pumpMessages();
            requestclose(a);
            a.host.pumpMessages();
        }
    }
    if (r.runstate == 1) r.runstate = 0;
}

void errorcheck(Analysis& a) {
    RunControl& r = a.run;
    if (r.errornumber != 0) {
        std::string place = a.report.outputline;
        specerrors(a, place, a.arrays.nfacets, a.arrays.datafacets, 255, 0, "");
        a.report.outputline = place;
        if (r.runstate == 2) return;
        if (r.windowshown == 0) {
            problemstop(a, a.report.outputline);
            if (r.runstate == 2) return;
        }
    }
    keypoll(a);
}

void closefiles(Analysis& a) {
    closeallfiles(a);
    for (int slot : {1, 14, 19, 20}) closeworkfile(a, slot);
}

void closedown(Analysis& a) {
    RunControl& r = a.run;
    if (r.closingphase == 1) {
        a.host.pumpMessages();
        return;
    }
    if (r.closingphase == 2) return;
    r.closingphase = 1;
    r.cancelled = -1;
    r.runstate = 2;  // a run still going further up must stop without touching closed files
    closefiles(a);
    if (a.settings.closeonexit == "Y") a.startedprocesses.closeAll();
    a.temp.removeAll();
    if (!r.restartcmd.empty()) {
        std::string command;
        command.swap(r.restartcmd);
        std::vector<std::string> args;
        args.swap(r.restartargs);
        runprogram(a, command, args, false);
    }
    r.closingphase = 2;
    a.host.pumpMessages();
}

}  // namespace kelvor
