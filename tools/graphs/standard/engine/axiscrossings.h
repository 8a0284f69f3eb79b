#pragma once
// `setaxes`: where each axis crosses the other follows the shown ranges of
// the current graph type's y record and the x record in use: the x axis at
// the shown y minimum (left to the chart on the randomness graphs, types 8
// and 11), the y axis at the shown x minimum. Ranges and divisions are left
// alone; the caller redraws the chart.
namespace kelvor::plotmill32 {

class EngineHost;
struct GraphState;

void setaxes(EngineHost& host, GraphState& s);

}  // namespace kelvor::plotmill32
