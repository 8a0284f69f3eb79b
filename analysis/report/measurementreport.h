#pragma once
// Table 7, the measurement report: for every facet one sub-table per
// arrangement code that applies to it, group by group as T7LGS= asks, each
// closed by its Mean and S.D. rows, separation block and chi-squared lines.
#include <string>

namespace kelvor {

struct InterRaterStats;
struct ModelArrays;
class PassControl;
class ReportSink;
struct ReportState;
struct RunControl;
struct Settings;
struct TableState;

// What Table 7 reads and writes, and where it writes.
struct Table7Parts {
    ReportSink& report;
    PassControl& control;      // the key poll and a pending error between sub-tables
    ReportState& reportstate;  // the table heading of the title block
    const Settings& settings;
    const ModelArrays& arrays;
    TableState& tables;
    const InterRaterStats& interratertotals;
    const RunControl& run;  // a pending error ends the table
};

// Writes Table 7 for all facets. `codes` is a comma-separated list of sort
// codes (the Arrange= value or the dialog's): an item starting with a digit
// applies to the facet of that number only, any other item to every facet.
// Returns early, the table unfinished, when the run stops or an error is pending.
void measurementreport(const Table7Parts& a, const std::string& codes);

}  // namespace kelvor
