#pragma once
// State of the measurement and observation tables (Tables 4, 5, 7, 11, 13):
// the layout of the table being written, the statistics sets of its summary
// rows, Table 7's arrangement keys and the run results Table 7 prints that
// other steps hand over.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/kernel/runningstats.h"
#include "analysis/state/tablelayout.h"

namespace kelvor {

struct SummarySets {
    // Elements without extreme scores (`estimvalues`, `estimcount`, `estimmean`,
    // `estimm2`), 13 columns: 0 measure, 1 S.E., 2 infit mean-square, 3 infit
    // ZStd, 4 outfit mean-square, 5 outfit ZStd, 9 1/S.E.^2, 10 measure/S.E.^2,
    // 11 measure^2/S.E.^2, 12 S.E.^2 (Table 13: 0 bias, 1 S.E., 2 and 4 the
    // mean-squares, 8 t, 9 t^2).
    StatSet estim{12};
    std::array<double, 13> estimsd{};
    float estimmse = 0;
    // The same columns with extreme elements included (`measure...`).
    StatSet measure{12};
    std::array<double, 13> measuresd{};
    float measuremse = 0;
    // Score set (`score...`), 5 columns: score, count, point-biserial, observed
    // average, fair average.
    StatSet score{4};
    std::array<double, 5> scoresd{};
    // Response set of Tables 5 and 11 (`respmean`, `respweight`), weighted:
    // Cat, Score, Exp., Resd, StRes. Its `weightsnoted` (`respweighted`)
    // survives `clearsums`: once weights were met the rows say so.
    WeightedSummary resp;
    std::array<double, 5> respsd{};

    // -1 element rows (Tables 7 and 13; `measuretable`), 0 observation rows.
    std::int16_t elementsummary = 0;
};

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
