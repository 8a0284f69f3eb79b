#pragma once
// The subset connection in the run: after each pass the subsets are counted
// and consolidated, and once a pass changes nothing they are final.

namespace kelvor {

struct Analysis;

// The start of the estimation: an empty subset table; anchored elements that
// need no connection leave the bookkeeping.
void subsetstart(Analysis& a);
// The subset stage after an iteration's line, while checking is on.
void subsetstage(Analysis& a);

}  // namespace kelvor
