#pragma once
// One pass of the estimation over the observation store: the subset joins,
// the recount of the observed sums, the PROX sums or the JMLE expected
// scores, variances and category counts. A pass that neither recounts nor
// joins subsets runs in chunks on every core (analysis/data/chunkpass.h).

namespace kelvor {

struct Analysis;

// Runs the pass from `startpass` to the last observation. Returns false when
// the run stops.
bool estimationpass(Analysis& a);

}  // namespace kelvor
