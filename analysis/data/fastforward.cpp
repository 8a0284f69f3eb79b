#include "analysis/data/fastforward.h"

#include "analysis/state/analysis.h"
#include "analysis/core/keypoll.h"

namespace kelvor {

void fastforwardoff(Analysis& a) {
    if (a.run.fastforward != 0) {
        a.run.fastforward = 0;
        a.host.offerFastForward();
        a.report.progressactive = 0;
    }
    keypoll(a);
}

}  // namespace kelvor
