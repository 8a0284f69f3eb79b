#pragma once
// A summary bar chart: a text histogram of one statistic over a scaled axis,
// with tick labels and the marks M (mean), S (one S.D. either side) and Q
// (two S.D.s). Lines carry the report's box codes.
#include <string>
#include <vector>

namespace kelvor {

// The axis of a chart: whole-number ends and characters per unit.
struct ChartAxis {
    double lowest = 0, highest = 0;
    float scale = 0;
    int width = 0;
};
// The axis for values from `low` to `high`.
ChartAxis chartaxis(double low, double high);

// The chart's lines: the title, the tally rows, the axis line, the label line
// and an empty line. Nothing when there are no values.
std::vector<std::string> summarychart(const std::string& title, const std::vector<double>& values);

}  // namespace kelvor
