#pragma once
// `Recharj`, the replot: from the graph type, the curve flags and the curves
// of the current item (or the test curves) it fills the chart model and sets
// the controls the window mirrors: legend, x-axis kind, axis ranges, sliders
// and text boxes, column labels. The window's replot seam calls it.
#include <cstdint>

namespace kelvor::plotmill32 {

class EngineHost;
struct GraphState;

// `keepseries` −1 keeps each curve's hidden state; any other value shows
// every curve. Every curve starts from the default style. A fault (a value
// that is no number, a record whose range is empty) is reported once
// through `graphfailure`; the replot goes on and the window is shown.
void Recharj(EngineHost& host, GraphState& s, std::int32_t keepseries);

// The grid point whose value in curve row `row` is nearest `target`, by
// bisection on a rising curve (a tie goes to the lower point), else the
// nearer end; no grid point at all is a fault.
std::int32_t bisearch(const GraphState& s, float target, std::int32_t row);

// 0..100 over low..high, halves to even; nothing when high equals low or
// the position is no int32_t.
bool sliderposition(float shown, float low, float high, std::int32_t& position);

}  // namespace kelvor::plotmill32
