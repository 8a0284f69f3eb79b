/*
 * Sets a SummarySets back to zero in place, its three StatSets through one helper and the
 * remaining sums and deviations directly.
 */
#include "analysis/report/summarysets.h"

#include <algorithm>

namespace kelvor {

namespace {

void clearset(StatSet& set) {
    set.count = 0;
    // fill overwrites the elements and leaves the length of each container as it is.
    std::fill(set.values.begin(), set.values.end(), 0.0);
    std::fill(set.means.begin(), set.means.end(), 0.0);
    std::fill(set.sums.begin(), set.sums.end(), 0.0);
}

}  // namespace

void clearsums(SummarySets& s) {
    clearset(s.estim);
    clearset(s.measure);
    clearset(s.score);
    s.estimsd.fill(0);
    s.measuresd.fill(0);
    s.scoresd.fill(0);
    s.estimmse = 0;
    s.measuremse = 0;
    s.resp.wmeans.fill(0);
    s.resp.wsums.fill(0);
    s.resp.wtotal = 0;
    s.respsd.fill(0);
}

}  // namespace kelvor
