#pragma once
// One frame marks the control that has the focus, in every window of every
// program of the suite: drawn over the control, whatever its style or its
// colours, so that a keyboard user sees at once where the keys go.
class QWidget;

namespace kelvor::widgets {

// From now on the focused control of `window` (a button, a list, a box to
// type in, a slider) carries the frame while the window is active. Once per
// window is enough; more calls change nothing.
void markfocus(QWidget* window);

// The same for every window the program shows from now on, Qt's own file
// and message dialogs included. A program calls it once its application
// exists.
void markfocusinallwindows();

// The frame on show in `window`'s focused control, or nullptr when none is.
const QWidget* focusframe(const QWidget* window);

}  // namespace kelvor::widgets
