#include "analysis/core/reportlines.h"
#include "analysis/data/subsets.h"
#include "analysis/run/phases.h"
#include "analysis/state/analysis.h"

namespace kelvor {

// The subset message after Table 3: "Subset connection O.K.", the disjoint
// subsets, or why the connection was not verified.
Flow subsetphase(Analysis& a) {
    RunReport report(a);
    if (a.store.obscount <= 0) return Flow::go;  // nothing was estimated
    SubsetTable& t = a.estim.subsets;
    if (a.subsetnote.find("verified") != std::string::npos) {
        t.nsubsets = 0;
        subsetsize(t, 0);
    }
    report.line(a.subsetnote);
    report.line("");
    return Flow::go;
}

}  // namespace kelvor
