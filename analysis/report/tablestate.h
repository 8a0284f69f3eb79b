#pragma once
// State of the measurement and observation tables (Tables 4, 5, 7, 11, 13):
// the layout of the table being written, the statistics sets of its summary
// rows, Table 7's arrangement keys and the run results Table 7 prints that
// other steps hand over.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/report/summarysets.h"
#include "analysis/report/tablelayout.h"

namespace kelvor {

// Values the run driver leaves for Table 7 after the estimation, the fit
// and the subset check.
struct Table7Inputs {
    std::int16_t weightedscores = 0;  // -1: the score columns are headed "Weightd"
    std::int32_t prioritysteps = 0;   // non-zero: headings name each facet's priority

    // Subsets: their number, and per element index the printable subset
    // numbers of its subset code (the numbers, each with its leading blank).
    std::int32_t nsubsets = 0;
    std::vector<std::string> subsettexts;
};

struct TableState {
    TableLayout layout;
    SummarySets sums;
    Table7Inputs inputs;

    // Table 7 while it is written.
    std::vector<std::string> sortkeys;  // `sortkeys`, entries from 1
    std::int32_t arrangenumber = 0;     // n of "Table 7.f.n"; Table 4 shares it
    bool listingflag = false;           // lines computed, not written (summary of groups)
    std::int32_t firstsummary = 0;      // > 0: the next summary rows follow the headings
    std::int32_t labelwidthmax = 0;     // length of the longest element label
};

}  // namespace kelvor
