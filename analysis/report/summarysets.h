#pragma once
// The statistics sets behind the Mean and S.D. rows and the separation and
// chi-squared lines of the measurement and observation tables. Element and
// response writers feed them line by line; `summaryrows` turns the sums into
// standard deviations.
#include <array>
#include <cstdint>

#include "analysis/run/runningstats.h"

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

struct Analysis;

// Zeroes every statistics set: counts, values, means, sums and S.D.s.
void clearsums(SummarySets& sums);
void clearsums(Analysis& a);

}  // namespace kelvor
