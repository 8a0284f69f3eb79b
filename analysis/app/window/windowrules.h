#pragma once
// Rules every window of Minikel follows: F1 opens the window's help topic
// (the main window's contents, or what the window's own Help button opens),
// and a window never extends past the available screen.
class QWidget;

namespace kelvor {

class MainWindow;

// Installs the rules for the whole application; they end with `main`.
void installwindowrules(MainWindow& main);

// Shrinks a top-level window to the available area of its screen and moves
// it fully onto it.
void fitscreen(QWidget* window);

// Places a window not yet shown with its frame centred in its screen's free
// area, wherever the program that started this one stands: the window
// manager would put it clear of that program's window, in a corner.
void centreonscreen(QWidget* window);

}  // namespace kelvor
