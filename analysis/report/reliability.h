#pragma once
// The closing block of the measurement and observation tables: standard
// deviations and the Mean and S.D. rows, the separation and reliability
// lines, and the fixed and random chi-squared tests.
#include <cstdint>
#include <string>

#include "analysis/report/meansdrows.h"

namespace kelvor {

// " chi-squared: " + the value with one decimal + "  d.f.:" + the degrees of
// freedom + "  significance (probability): " + the upper-tail probability
// with two decimals. A negative value becomes 0 and degrees of freedom below
// 1 become 0 in the caller's variables (probability 1).
std::string chisquaretext(double& value, double& df);

class ReportSink;
struct ModelArrays;
struct Settings;
struct SummarySets;
struct TableState;

// Turns the sums of every statistics set with a count into population S.D.s
// and hands the sets to the Mean and S.D. rows, as views into `sums`.
MeanSdSets finishsets(SummarySets& sums);

// Finishes the sets as `finishsets` does, writes a mid frame line (none when
// `firstflag` is above 0, which is then cleared) and the Mean and S.D. rows
// of the facet and group.
void summaryrows(ReportSink& report, const Settings& s, TableState& tables, std::int32_t facet, std::int32_t group,
                 std::int32_t& firstflag);

// Under element rows (Tables 7 and 13) with at least two elements summarised:
// the bottom frame line and the separation lines (Table 7), or the fixed
// chi-squared line of the bias terms (Table 13). Nothing for observation rows.
void reliabilityblock(ReportSink& report, const Settings& s, const TableState& tables, std::int32_t facet,
                      std::int32_t group);

// One separation line: label + ": RMSE ... Reliability ...". The error
// variance is raised to 1E-9 when smaller and handed back so.
std::string separationline(const Settings& set, std::int32_t facet, float observed, float& error,
                           const std::string& label);

// The random (normal) chi-squared line of the elements first..last of the
// group (0 all groups), with the facet's true variance. Clears the sets
// first; the score set keeps the weighted sums.
std::string randomchisquare(const Settings& s, const ModelArrays& m, SummarySets& sums, std::int32_t group,
                            float truevariance, const std::string& label, std::int32_t first, std::int32_t last);

}  // namespace kelvor
