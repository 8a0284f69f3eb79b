#pragma once
// `replotgraph`, the replot: from the graph type, the curve flags and the curves
// of the current item (or the test curves) it fills the chart model and sets
// the controls the window mirrors: legend, x-axis kind, axis ranges, sliders
// and text boxes, column labels. The window's replot seam calls it.
#include <cstdint>

namespace kelvor::plotmill32 {

class EngineHost;
struct GraphState;
struct SliderControl;

// `keepseries` −1 keeps each curve's hidden state; any other value shows
// every curve. Every curve starts from the default style. A fault (a value
// that is no number, a record whose range is empty) is reported once
// through `graphfailure`; the replot goes on and the window is shown.
void replotgraph(EngineHost& host, GraphState& s, std::int32_t keepseries);

// The grid point whose value in curve row `row` is nearest `target`, by
// bisection on a rising curve (a tie goes to the lower point), else the
// nearer end; no grid point at all is a fault.
std::int32_t bisearch(const GraphState& s, float target, std::int32_t row);

// A minimum or maximum slider's limits for the natural range low..high:
// 0..100 in plotmill32; the range itself, widened to whole numbers, in the
// built-in form. And the position of `shown` on `slider` (nothing when the
// range or the slider has no width, or the position is no int32_t).
void sliderlimits(const GraphState& s, SliderControl& slider, float low, float high);
bool sliderat(const GraphState& s, const SliderControl& slider, float shown, float low, float high,
              std::int32_t& position);

// A slider the program moves must not act as the user's move: plotmill32
// holds its one busy flag for the while, the built-in form marks the
// slider's own tag (`during`, then `after`).
class ProgramMove {
public:
    ProgramMove(GraphState& s, SliderControl& slider, const char* during, const char* after);
    ~ProgramMove();
    ProgramMove(const ProgramMove&) = delete;
    ProgramMove& operator=(const ProgramMove&) = delete;

private:
    GraphState& s_;
    SliderControl& slider_;
    const char* after_;
};

}  // namespace kelvor::plotmill32
