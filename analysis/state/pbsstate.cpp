/*
 * Sets all the sums to the same number of zeroed slots, so one index serves every vector, and
 * frees them again.
 */
#include "analysis/state/pbsstate.h"

namespace kelvor {

void PointBiserialSums::size(std::size_t slots) {
    count.assign(slots, 0.0f);
    scoretotal.assign(slots, 0.0);
    pairweight.assign(slots, 0.0f);
    sx.assign(slots, 0.0f);
    sxx.assign(slots, 0.0f);
    sy.assign(slots, 0.0f);
    syy.assign(slots, 0.0);
    sxy.assign(slots, 0.0);
    firstx.assign(slots, 0.0f);
    firsty.assign(slots, 0.0f);
    xstate.assign(slots, 0);
    ystate.assign(slots, 0);
}

// Assigning a fresh object also drops the vectors' storage, which `clear` would keep.
void PointBiserialSums::release() { *this = PointBiserialSums{}; }

}  // namespace kelvor
