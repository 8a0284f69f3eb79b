#pragma once
// The empirical curves of plotmill32: what the persons did, pooled into bins
// along the x axis and written into the chart model beside the model curves.
// The observed-mean ICC with its 95% confidence lines (graph types 2, 12 and
// 13), the observed shares of the current item's categories and response
// options (type 1) and the outfit and infit mean-squares of an item (type 8)
// or of the whole test (type 11). Every series goes through the shared
// smoothing spline in single precision, so `RHO` turns all of them from
// points into curves.
//
// The recompute entry points refill the chart model in place: the replot
// calls them with 1, the sliders and text boxes with 1, the empirical
// divisions' spin button with 0 after it has stepped `binwidth`. Each runs
// under its own trap: a fault is reported once through `graphfailure` and the
// entry point returns.
#include <cstdint>
#include <span>
#include <string>

#include "tools/graphs/model/smoothingspline.h"

namespace kelvor::plotmill32 {

class EngineHost;
struct GraphState;

// What the bin set-up hands the curve builders: the y limits of the current
// graph type rounded half to even, 1% of their span as a margin, and the
// upper edge of the first bin (`setupbins`).
struct EmpiricalFrame {
    std::int32_t ylow = 0, yhigh = 0;
    float margin = 0;
    float firstedge = 0;
};

// Sets `binwidth` (non-zero `fromslider`: from the position of `SliderEmp`
// on a logarithmic scale between .015 and the whole x range, when the slider
// was moved off the width's own position or no width is set yet; else, and
// for 0, as it is),
// raised to at least .01 and at most the x range rounded up, cut to two
// decimals; puts the slider, `empdivisions`, `textemp` and `LabelEmp` in step
// with it and returns the frame. An x range that is not above 0 is a fault.
EmpiricalFrame setupbins(GraphState& s, std::int32_t fromslider);

// The colour cycle of a graph's curves: `pattern` starts at "000" and steps
// through blue, red, magenta, green, cyan and black, then again. Returns
// 0xRRGGBB.
std::uint32_t nextcolor(std::string& pattern);

// The points (x strictly rising) into chart columns `chartcolumn` (x, plus
// `xshift`) and `chartcolumn` + 1 from row 1 on, as they are when `RHO` is 0,
// else as the smoothing spline on `rows` rows (`fitsmoothingspline`). Returns the number
// of rows written.
std::int32_t fitsmoothingspline(GraphState& s, std::span<const graphmodel::BinPoint<float>> points, std::int32_t rows,
                                std::int32_t chartcolumn, float xshift);

// The empirical ICC of the current graph: graph types below 12 the current
// item's, with the confidence lines when `bands` is set; 12 every item of
// `multiccempirical`; 13 every DIF row switched on in `difcurveselect`.
void computeempirical(EngineHost& host, GraphState& s, std::int32_t fromslider);
// Graph type 1: the observed share of each category of the current item, or
// of each of its response options, into the columns from `emplowcolumn` on.
void categoryshares(EngineHost& host, GraphState& s, std::int32_t fromslider);
void optionshares(EngineHost& host, GraphState& s, std::int32_t fromslider);
// Graph type 8 (the current item) or 11 (the test): the outfit and infit
// curves into columns `emplowcolumn` to `emplowcolumn` + 3 of a grid made
// 6 columns wide and at least 2 rows deep.
void computefitcurves(EngineHost& host, GraphState& s, std::int32_t fromslider);

// The empirical curves of the graph shown computed again in place, when it
// has any, by the axis controls' table as the smoothing controls use it
// (item curves only on graph types 2, 12 and 13).
void recomputeempirical(EngineHost& host, GraphState& s, std::int32_t fromslider);

// The replot's empirical stage after the model curves of graph types 1, 2
// and 8: the curves computed into their columns and given their looks (a
// solid line ten times the reference lines' width, a red "X" edged black,
// or on type 1 in the curve's colour, which is that of its category's model
// curve), `firstseries` and `lastseries` set to the curves the join button
// shows again.
void empiricalseries(EngineHost& host, GraphState& s);
// The looks every empirical series shares: a solid wide line shown by
// `emplines`, and an "X" with a red inside and an edge of `edge`, shown only
// on unsmoothed points. `pen` none keeps the chart's own colour.
void empiricallooks(GraphState& s, std::int32_t column, const std::uint32_t* pen, std::uint32_t edge);
// The replot's branch of graph type 11: names, the two test curves and the
// dashed black expected line at 1.0 in rows 1 and 2 of columns 5 and 6.
void testrandomness(EngineHost& host, GraphState& s);

}  // namespace kelvor::plotmill32
