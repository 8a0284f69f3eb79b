#include "analysis/output/specoutput.h"

#include "analysis/core/analysis.h"
#include "analysis/core/files.h"

namespace kelvor {

bool outputfileusable(Analysis& a, int n) {
    if (a.report.screenmode != 0 || !a.report.outputfiles.isopen(n)) return true;
    const std::string path = a.report.outputfiles.pathof(n);
    if (inputclash(a, path).empty()) return true;
    // Never written over what the run reads, however the file came to be open.
    a.report.outputline = path;
    a.run.errornumber = 37;
    return false;
}

}  // namespace kelvor
