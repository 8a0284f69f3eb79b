#pragma once
// The statistics sets behind the Mean and S.D. rows and the separation and
// chi-squared lines of the measurement and observation tables. Element and
// response writers feed them line by line; `summaryrows` turns the sums into
// standard deviations.
#include <array>
#include <cstdint>

#include "analysis/state/tablestate.h"

namespace kelvor {

// Zeroes every statistics set: counts, values, means, sums and S.D.s.
void clearsums(SummarySets& sums);

}  // namespace kelvor
