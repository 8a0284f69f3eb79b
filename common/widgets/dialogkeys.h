#pragma once
// The keyboard of every window of the suite that asks something (a form, a
// message, a question): Enter presses the default button, Escape the cancel
// button, Tab follows the layout and the first focus is where the user starts.
// One rule for all programs, so that a form behaves like every other.
#include <functional>

class QAbstractButton;
class QWidget;

namespace kelvor::widgets {

// Enter presses `accept` (OK, Yes or the form's main action), or the push
// button that has the focus, as Space does; Escape presses `cancel`, or
// closes the window as its close box does when there is none to press. A hidden or
// disabled button is never pressed. Tab then follows the layout (top to
// bottom, left to right, into group boxes), and the first focus goes to the
// first input laid out before `accept`, else to `accept`. In a group of
// radio buttons Tab stops on the checked one only. The focus is marked
// (`markfocus`).
void setdialogkeys(QWidget* window, QAbstractButton* accept, QAbstractButton* cancel = nullptr);

// The same for a window that draws its own buttons: Enter calls `enter`,
// Escape `escape`.
void setwindowkeys(QWidget* window, std::function<void()> enter, std::function<void()> escape);

// Places a window that is about to show centred over `owner`'s window, inside
// the owner's screen; nothing without an owner.
void centreover(QWidget* window, const QWidget* owner);

// Only the Tab order and its first stop, from the layout, as above.
void taborderfromlayout(QWidget* window, QAbstractButton* accept = nullptr);

}  // namespace kelvor::widgets
