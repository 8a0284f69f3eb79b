#pragma once
// Table 8: for every rating scale in use (or those a selection names), the
// category statistics, the structure measures and the charts.
#include <string>

namespace kelvor {

struct Analysis;
struct ModelArrays;
struct ModelTables;
struct ReportState;
struct Settings;

// `selection`: "N" table, "B" bar chart, "C" curves (upper case, anywhere);
// "+" and ",n," for each scale number in report order to report only those.
void categorystatistics(Analysis& a, const std::string& selection);

// Widens the shared chart range by every scale with two or more steps.
void chartrange(const Settings& s, const ModelArrays& r, const ModelTables& models, ReportState& report);

}  // namespace kelvor
