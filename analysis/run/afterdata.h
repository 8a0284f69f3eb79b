#pragma once
// After the data: the data summary of Table 2, the list of elements not in
// Labels=, the refusal of a run without usable data, and the set-up that the
// estimation needs from the data.
#include "analysis/run/phases.h"

namespace kelvor {

struct Analysis;

// The whole step between the data phase and the estimation.
Flow afterdata(Analysis& a);

}  // namespace kelvor
