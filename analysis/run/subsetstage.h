#pragma once
// The subset connection in the run: after each pass the subsets are counted
// and consolidated, and once a pass changes nothing they are final.

namespace kelvor {

struct Analysis;
struct ModelArrays;
struct Settings;
struct SubsetTable;

// The start of the estimation: an empty subset table; anchored elements that
// need no connection leave the bookkeeping.
void subsetstart(const Settings& s, SubsetTable& t, ModelArrays& m);
// The subset stage after an iteration's line, while checking is on.
void subsetstage(Analysis& a);

}  // namespace kelvor
