#pragma once
// The graph window's axis controls wired to their engine procedures: a move
// of a minimum/maximum slider, of `SliderEmp` or of `SmoothingSlider`, a click
// or the end of a drag on the two division sliders (never a keyboard move),
// an arrow of a spinner, and Enter in a box or the box losing the focus each
// run one procedure of AxisControls; the window mirrors the record
// afterwards. Enter also moves the focus on to the next box. A box whose
// text was not edited since the window last showed the record applies
// nothing: its text is the record's.

namespace kelvor::plotmill32 {

class GraphWindow;

// Sets the window's handlers of the eight slider groups; the wiring lives as
// long as the window.
void wireaxiscontrols(GraphWindow& window);

// The boxes in the window's tab order.
inline constexpr const char* kAxisBoxes[] = {"textydiv",   "textxl", "textxdiv", "textemp",
                                             "textsmooth", "textxh", "textyl",   "textyh"};

}  // namespace kelvor::plotmill32
