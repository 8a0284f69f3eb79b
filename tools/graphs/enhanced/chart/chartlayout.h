#pragma once
// plotmill64's own chart layout: the point table and layer records of the
// graph shown, with its axes, titles, legend and margins, as the neutral
// description the shared drawing turns into a chart. Plain C++.
#include "tools/graphs/chart/chartdescription.h"

namespace kelvor::plotmill64 {

struct AxisScales;
struct ChartTables;
struct DisplayState;

// The description of the chart in `tables`. Takes the layer count from the
// table, sets row 0 of every drawn layer's columns to no value and leaves
// `colorcode` at the last drawn layer's colour, as the drawing always has.
graphs::ChartDescription describechart(ChartTables& tables, const AxisScales& axes, DisplayState& s);

}  // namespace kelvor::plotmill64
