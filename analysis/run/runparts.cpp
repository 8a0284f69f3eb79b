#include "analysis/run/runparts.h"

#include "analysis/core/formutils.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/progressline.h"
#include "analysis/core/reportfile.h"
#include "analysis/data/fastforward.h"
#include "analysis/run/settingsfile.h"
#include "analysis/state/analysis.h"

namespace kelvor {

RunPassParts::RunPassParts(Analysis& a)
    : store_(a), control_(a),
      parts_{store_, control_, a.arrays, a.estim, a.models, a.settings, a.run, a.report.supportsite, [&a] {
                 a.settings.subsetmode = 0;
                 fastforwardoff(a);
             }} {}

bool RunConsolidation::start() {
    showmark(a_, ">.");
    return !stopping(a_);
}

bool RunConsolidation::tick() {
    keypoll(a_);
    return !stopping(a_);
}

void RunConsolidation::end() { colourline(a_, "<"); }

void runinitialsettings(Analysis& a) {
    RunReport report(a);
    const WorkFolder folder = initialsettings(a.settings, a.temp, report, [&a] {
        std::string text = "Please change the Temporary Folder in Edit Initial Settings";
        std::string caption = "Kelvor";
        showmessagebox(a, text, kShowContinue, caption, 263);
        if (a.run.cancelled) return false;
        a.host.showInitialSettings();
        return !stopping(a);
    });
    if (folder == WorkFolder::missing) {
        a.run.errornumber = 50;
        a.report.outputline = "Temporary folder";
    }
}

}  // namespace kelvor
