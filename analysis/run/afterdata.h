#pragma once
// After the data: the data summary of Table 2, the list of elements not in
// Labels=, the refusal of a run without usable data, and the set-up that the
// estimation needs from the data.
#include "analysis/run/phases.h"

namespace kelvor {

struct Analysis;

// The summary lines of Table 2, one per counter that is not 0.
void datasummary(Analysis& a);
// The elements that the data used and Labels= did not define, as a Labels=
// list for the specification.
void unlistedlisting(Analysis& a);
// The whole step between the data phase and the estimation.
Flow afterdata(Analysis& a);

}  // namespace kelvor
