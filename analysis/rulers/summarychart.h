#pragma once
// Summary bar charts: for one statistic of a set of elements (or bias terms),
// a text histogram along a scaled axis with tick labels and the marks M (mean),
// S (one S.D.) and Q (two S.D.). Table 6.n writes them per facet; Table 12
// writes them for bias terms.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

class ReportSink;
struct ModelArrays;
struct ReportState;
struct Settings;

// One chart: the values that set its range, and those that are counted.
struct ChartColumn {
    std::string title;
    std::vector<double> rangevalues;
    std::vector<double> values;
    bool written = true;  // false: taken out of use after the passes
};

// The axis of a chart with at least one range value.
struct ChartAxis {
    std::int64_t lowest = 0, highest = 0;  // whole-number ends
    double scale = 1;                      // characters per unit
    std::int32_t width = 0;                // positions 0..width, at most 80
};
ChartAxis chartaxis(double lowest, double highest);

// The chart lines of one column: title, tally rows, axis line, label line
// and an empty line. Nothing when it has no range value.
std::vector<std::string> chartlines(const ChartColumn& column);

// The columns of a facet's elements first..last in facet mode; the measure,
// S.E., fit and fair columns take their ranges from the elements rangefrom..
// elemslots.
std::vector<ChartColumn> facetcolumns(const Settings& s, const ModelArrays& m, std::int32_t first, std::int32_t last,
                                      std::int32_t rangefrom);

// Writes the charts of the facet's elements (facet mode).
void summarychart(ReportSink& report, const Settings& s, const ModelArrays& m, std::int32_t first, std::int32_t last,
                  std::int32_t rangefrom);

// Tables 6.1, 6.2, ...: the charts of every facet with present elements.
void facetsummaries(ReportSink& report, const Settings& s, const ModelArrays& m, ReportState& state);

}  // namespace kelvor
