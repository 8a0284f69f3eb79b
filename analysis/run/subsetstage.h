#pragma once
// The subset connection in the run: after each pass the subsets are counted
// and consolidated, and once a pass changes nothing they are final.

#include <cstdint>
#include <string>

namespace kelvor {

class ProgressControl;
class ReportSink;
struct ModelArrays;
struct RunControl;
struct Settings;
struct SubsetTable;

// What the subset stage reads and leaves.
struct SubsetStage {
    SubsetTable& subsets;
    ModelArrays& arrays;
    std::int16_t& checking;   // Subsets=: off once the connection is settled
    std::string& note;        // the end-of-run subset note
    std::string& outputline;  // the run's pending line
    const RunControl& run;    // a Finish request (the consolidation polls the keys) settles it now
};

// The start of the estimation: an empty subset table; anchored elements that
// need no connection leave the bookkeeping.
void subsetstart(const Settings& s, SubsetTable& t, ModelArrays& m);
// The subset stage after an iteration's line, while checking is on: the
// consolidation's line goes to `report`, its progress to `progress`.
void subsetstage(const SubsetStage& stage, ReportSink& report, ProgressControl& progress);

}  // namespace kelvor
