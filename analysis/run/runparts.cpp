/*
 * Connects the start-up and pass steps to one whole run's Analysis. The settings and output-file
 * functions wrap the run in report, naming and file adapters and then call the step. Neither
 * returns a result: a failure is left in run.errornumber, so the caller has to look there before
 * going on.
 */
#include "analysis/run/runparts.h"

#include "analysis/core/filerequests.h"
#include "analysis/core/files.h"
#include "analysis/core/formutils.h"
#include "analysis/core/reportfile.h"
#include "analysis/data/fastforward.h"
#include "analysis/run/openoutputfiles.h"
#include "analysis/run/settingsfile.h"
#include "analysis/state/analysis.h"

namespace kelvor {

namespace {

// The run's file-name request: the error it leaves pending is the answer.
class RunOutputNaming final : public OutputNaming {
public:
    explicit RunOutputNaming(Analysis& a) : a_(a) {}
    std::int16_t confirm(std::string& name, std::string& kind, int n, const std::string& cancelanswer,
                         const std::string& ask, int helpcontext, const std::string& defaulttype) override {
        filenameask(a_, name, kind, "out", n, cancelanswer, ask, helpcontext, defaulttype);
        return a_.run.errornumber;
    }

private:
    Analysis& a_;
};

}  // namespace

// parts_ is built from store_ and control_, so those two must stay declared before it. The lambda
// keeps a reference to the Analysis, which therefore has to outlive this object.
RunPassParts::RunPassParts(Analysis& a)
    : store_(a),
      control_(a),
      parts_{store_, control_, a.arrays, a.estim, a.models, a.settings, a.run, a.report.supportsite, [&a] {
                 a.settings.subsetmode = 0;
                 fastforwardoff(a);
             }} {}

void runinitialsettings(Analysis& a) {
    RunReport report(a);
    // The callback answers false when the message box was cancelled, in which case the editor
    // never opens, or when the run is stopping after the editor.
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

void runopenoutputfiles(Analysis& a, bool datainspec) {
    RunOutputNaming naming(a);
    RunReport report(a);
    RunFiles files(a);
    const std::int16_t error = openoutputfiles({a.spec, a.settings, a.arrays, a.currentfolder, a.report.outputline},
                                               naming, report, files, datainspec);
    // Zero is not stored, so a success does not wipe out an error number that was already pending.
    if (error != 0) a.run.errornumber = error;
}

}  // namespace kelvor
