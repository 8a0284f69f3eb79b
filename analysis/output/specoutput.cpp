/*
 * Guards the run's input files against being overwritten by an output file, and writes the current
 * settings, models, scales and labels as one specification listing.
 */
#include "analysis/output/specoutput.h"

#include "analysis/core/files.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/screenwriters.h"
#include "analysis/output/anchorfile.h"
#include "analysis/report/speclines.h"
#include "analysis/state/analysis.h"

namespace kelvor {

bool outputfileusable(Analysis& a, int n) {
    // In screen mode, or with file n not open, there is no file to overwrite, so the check passes.
    if (a.report.screenmode != 0 || !a.report.outputfiles.isopen(n)) return true;
    const std::string path = a.report.outputfiles.pathof(n);
    if (inputclash(a.spec, a.report.inputfiles, a.currentfolder, path).empty()) return true;
    // Never written over what the run reads, however the file came to be open.
    a.report.outputline = path;
    a.run.errornumber = 37;
    return false;
}

void specsettingsout(Analysis& a) {
    RunReport report(a);
    RunFiles files(a);
    report.show("Writing Specifications Settings file: ");
    const SpecFileOut out{report, files, a.report.screenmode != 0};
    // The four writers share one SpecFileOut, so their parts follow each other in the same file or
    // report.
    specificationlisting(out, a.settings, a.arrays, a.spec, a.run, a.labels);
    modelsout(a.arrays, a.models, a.specout, out);
    scalesout(a.arrays, a.models, a.settings, a.specout, "", out);
    labelslisting(out, a.arrays, a.estim.subsets, a.settings, a.labels, "");
    if (a.report.screenmode != 1) files.close(4);
}

}  // namespace kelvor
