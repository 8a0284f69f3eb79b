#pragma once
// The thirteen graph types: each type's name and y-axis title in its y-axis
// record, and `Starting`, which fills them, clamps the starting type, picks
// the first x record and makes item 1 current. The chart's own settings
// belong to the window.
#include <cstdint>

namespace kelvor::plotmill32 {

struct GraphState;

// The name and y-axis title of graph type 1..13.
struct GraphTypeNames {
    const char* ycaption;
    const char* ytitle;
};
// The names of engine type `type` (type 0's names outside 1..13).
GraphTypeNames graphtypenames(std::int32_t type);

void Starting(GraphState& s);

}  // namespace kelvor::plotmill32
