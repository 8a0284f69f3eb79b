#pragma once
// Table 5, the measurable data summary: the Mean and S.D. rows of the
// observation columns, estimable observations and free parameters, the
// global chi-square, the responses by their status in the analysis and the
// split of the observed variance.
#include <string>

#include "analysis/report/table5rows.h"

namespace kelvor {

class ReportSink;
struct FitState;
struct ModelArrays;
struct Settings;
struct SummarySets;
struct TableState;

// Writes Table 5 from the sums of the fit pass; leaves `sdobserved` and
// `sdresidual` for Table 11. Returns early when the run stops.
void tablefive(ReportSink& report, const Settings& s, const ModelArrays& m, TableState& tables, FitState& fit);

// The lines under the Mean and S.D. rows as numbers, from the fit pass's sums
// and the `sdobserved` and `sdresidual` that the rows left. Changes nothing.
Table5Rows table5rows(const ModelArrays& m, const FitState& fit, const SummarySets& sums);

// The estimable observations, the free parameters (the estimated elements of
// all facets but the largest, less one per other facet with anchored
// elements, and the structure parameters of the rating scales) and the
// degrees of freedom, at least 1.
ChiSquareDf chisquaredf(const ModelArrays& m, const FitState& fit, const SummarySets& sums);

// `value` with `decimals` decimals and a 0 before the point, rounded half
// away from zero, right-aligned in `width` characters (never cut): 0.5 with
// width 7 and 2 decimals gives "   0.50".
std::string picturenumber(double value, int width, int decimals);

}  // namespace kelvor
