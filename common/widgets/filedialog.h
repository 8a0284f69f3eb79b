#pragma once
// The suite's file dialogs: the details they list (name, size, kind, date)
// each shown whole, in a dialog widened for them within the screen.
#include <QString>

class QFileDialog;

namespace kelvor::widgets {

// Widens each column of `dialog`'s detail list to what it shows, once the
// folder it shows is read, and the dialog with them where the screen has room.
void fitfilecolumns(QFileDialog& dialog);

// The path `dialog` (fitted as above) gives when the user chooses a file,
// else "".
QString choosefile(QFileDialog& dialog);

}  // namespace kelvor::widgets
