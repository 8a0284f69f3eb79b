#pragma once
// The graph window's set-up before its first graph: colour table, title, the
// buttons whose graphs need data the file may lack, the graph type and x-axis
// kind from the command line's code, the shown ranges repaired into the full
// ones, and the eight slider groups' ranges, values and texts.
namespace kelvor::plotmill64 {

class GraphEngine;

void setupstartingchart(GraphEngine& engine);

// The slider position 0-100 of a group's value within its range; 0 for an
// empty range.
int sliderrealtopointer(double low, double high, double value);

}  // namespace kelvor::plotmill64
