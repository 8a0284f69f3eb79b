#include "analysis/data/fastforward.h"

#include "analysis/run/analysis.h"
#include "analysis/run/keypoll.h"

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
