#pragma once
// What the margin and customize dialogs share: a fixed-size cyan window with
// a close box only, which the close box destroys, and an OK button at
// (85, 374) that takes no focus and acts as the mouse goes down on it.
#include <QWidget>
#include <functional>

class QPushButton;

namespace kelvor::plotmill64 {

// The window flags of a dialog with a close box only.
Qt::WindowFlags dialogflags();
void dialogframe(QWidget* dialog, const char* name, const char* title, int width, int height);
QPushButton* okbutton(QWidget* dialog, std::function<void()> accept);
// The dialog, its controls made, widened for its whole title where that is
// wider than laid out, its controls kept in the middle.
void widenfortitle(QWidget* dialog);

}  // namespace kelvor::plotmill64
