#pragma once
// The axis set-up after reading: the whole-number relative x range, the
// measure grid every model curve is computed on (at most 200 intervals, a
// whole number of them per tick step), the relative and absolute x records,
// the fixed y ranges and the empirical-divisions slider.
#include <cstdint>

namespace kelvor::plotmill32 {

struct GraphState;

void setaxesfromdata(GraphState& s);
// From the label width on: the grid, the x and y records and the slider, for
// a whole-number range `rlowI`..`rhighI` and grid ends `lowvalu`..`highvalued`
// already set (the built-in window takes them from the analysis).
void axesfromends(GraphState& s);

// How many divisions an axis spanning `d` gets: ranges up to 20 are doubled
// into 10..20 divisions, wider ones get the largest of 10 down to 3 that
// divides them, else 10.
float axisdivisions(float d);

// A tick step raised to a tidy value: up to 5 kept, up to 10 made 10, above
// that the next 1, 2, ..., 5 or 10 times a power of ten.
float tidystep(float step);

// The shown y range of the current graph type reset to its natural range.
void resetyrange(GraphState& s);

// The absolute x record from `dlow` and `dhigh`, `margin` beyond each end.
void setabsolutex(GraphState& s, std::int32_t margin);

}  // namespace kelvor::plotmill32
