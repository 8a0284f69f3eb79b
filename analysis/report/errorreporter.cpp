/*
 * Shows a problem to the user and puts the run into its stop state.
 */
#include "analysis/report/errorreporter.h"

#include "analysis/run/analysis.h"
#include "analysis/run/banner.h"
#include "analysis/run/formutils.h"

namespace kelvor {

void internalerror(Analysis& a, const std::string& place) {
    problemstop(a, std::string(kProgramFileName) + versiontext() + " failed at " + place);
}

void problemstop(Analysis& a, const std::string& text) {
    std::string t = text;
    std::string caption = kProgramTitle;
    showmessagebox(a, t, 2, caption, 156);
    // Both stop fields are set before messages are pumped, so that code run by those messages
    // already finds them set.
    a.run.cancelled = -1;
    a.run.runstate = 2;
    a.host.pumpMessages();
}

}  // namespace kelvor
