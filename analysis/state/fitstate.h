#pragma once
// State of the fit pass and the summaries after the estimation: the response
// rows of Table 5, the category and global fit sums, the point-measure sums
// of each element, which elements were observed on one rating scale only,
// and the copy of the running residual summary that Table 5 is re-shown from.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "analysis/kernel/ptmeasure.h"
#include "analysis/kernel/residualterms.h"
#include "analysis/kernel/runningstats.h"

namespace kelvor {

// Response rows of Table 5: row = observation status + 10.
inline constexpr int kT5Rows = 21;

struct FitState {
    // Per response row, for the whole run (zero at its start).
    std::array<std::int32_t, kT5Rows> t5count{};
    std::array<double, kT5Rows> t5mean{};   // running mean of the stored datum
    std::array<double, kT5Rows> t5sumsq{};  // running sum of squared deviations of the datum

    // Category statistics (catstats) and fitsums: total weight and the
    // weighted sum of squared standardized residuals (the global chi-square).
    FitPassSums passsums;

    // Per element slot, only from the pass to the end of the output files.
    std::vector<PtMeasureSums> ptmeasums;
    // Per element slot: -1 not met, the scale of all its observations, -2 several scales.
    std::vector<std::int16_t> elemscale;
    // Per facet: elements observed on one rating scale only.
    std::vector<std::int32_t> onescalecount;
    // Items of the graph menus for those facets ("2. Items (5)"), index = facet number.
    std::vector<std::pair<std::int16_t, std::string>> graphitems;

    // Set by Table 5, read by Table 11.
    float sdobserved = 0, sdresidual = 0;

    // The running residual summary as Table 5 printed it, for a later request.
    WeightedSummary savedsummary;
    bool summarysaved = false;
};

}  // namespace kelvor
