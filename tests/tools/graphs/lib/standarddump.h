#pragma once
// plotmill32's graph state after start-up as text, one variable a line under
// its own name (plotdump --standard): the graph data, the controls the engine
// set, the axis records and grid, and the model curves of the current item,
// one line per grid point.
#include <string>
#include <vector>

namespace kelvor::plotmill32 {
struct GraphState;
}

namespace kelvor::graphtest {

std::vector<std::string> dumpstandard(const plotmill32::GraphState& s);

}  // namespace kelvor::graphtest
