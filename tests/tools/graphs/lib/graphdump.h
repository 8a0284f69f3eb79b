#pragma once
// plotmill64's graph data and display state as text, one variable a line
// under its own name, so that two readings can be compared line by line and
// a reader's result can be looked at by hand (plotdump).
#include <string>
#include <vector>

#include "tests/tools/graphs/lib/dumplines.h"

namespace kelvor::plotmill64 {
struct DisplayState;
struct GraphData;
class GraphEngine;
class HeadlessWindow;
}  // namespace kelvor::plotmill64

namespace kelvor::graphtest {

std::vector<std::string> dumpgraphdata(const plotmill64::DisplayState& s, const plotmill64::GraphData& g);

// The chart description the engine assembled: titles, axes, each layer's
// name and looks, and the window's buttons and sliders as it left them.
std::vector<std::string> dumpchart(const plotmill64::GraphEngine& e, const plotmill64::HeadlessWindow& w);

}  // namespace kelvor::graphtest
