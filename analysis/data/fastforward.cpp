/*
 * Withdraws a pending Finish request, if there is one, and polls the keys in either case.
 */
#include "analysis/data/fastforward.h"

#include "analysis/core/keypoll.h"
#include "analysis/state/analysis.h"

namespace kelvor {

void fastforwardoff(Analysis& a) {
    if (a.run.fastforward) {
        a.run.fastforward = false;
        a.host.offerFastForward();
        a.report.progressactive = 0;
    }
    keypoll(a);
}

}  // namespace kelvor
