#pragma once
// The assembly's branches for the graphs whose curves the selection windows
// choose: graph type 12 overlays the model, empirical and information curves
// of the items marked in "Multiple ICCs"; graph type 13 draws the current
// item's model curve, whole-sample curve and the uniform and non-uniform
// curves of the DIF classes chosen in "Non-Uniform DIF". Each lays out the
// layers, sizes the point table and fills it; false when there is nothing to
// draw, and the chart on screen stays.
namespace kelvor::plotmill64 {

class GraphEngine;
struct ChartTables;

bool multipleitemgraph(GraphEngine& e, ChartTables& next, bool& pointspresent);
bool difgraph(GraphEngine& e, ChartTables& next, bool& pointspresent);

}  // namespace kelvor::plotmill64
