#include "analysis/data/fastforward.h"

#include "analysis/core/analysis.h"
#include "analysis/core/keypoll.h"

namespace kelvor {

void fastforwardon(Analysis& a) {
    if (a.run.fastforward == 0) a.run.fastforward = -1;
    keypoll(a);
}

void fastforwardoff(Analysis& a) {
    if (a.run.fastforward != 0) a.run.fastforward = 0;
    keypoll(a);
}

}  // namespace kelvor
