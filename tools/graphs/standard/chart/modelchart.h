#pragma once
// The chart model as the neutral description the shared drawing turns into a
// chart: one curve per column pair that is not hidden, its looks from the
// curve's style, the axes, titles and legend. Plain C++.
#include <cstdint>
#include <vector>

#include "tools/graphs/chart/chartdescription.h"

namespace kelvor::plotmill32 {

class ChartModel;

// The described chart and, per described curve, its series number: the x
// column of its pair (1, 3, 5, ...).
struct ModelChart {
    graphs::ChartDescription description;
    std::vector<std::int32_t> series;
};

// Pixels of a pen `width` units wide; 0 is the chart's own width.
double penpixels(std::int32_t width);

ModelChart describemodel(const ChartModel& chart);

}  // namespace kelvor::plotmill32
