#pragma once
// The program as a whole: start-up with its messages as boxes (or on standard
// error when nobody is there to answer), then the graph window, and the exit
// status: 1 after a refused start or without a display, 2 after "Cancel" in a
// failure report, else 0 once the window is closed.

class QApplication;

namespace kelvor::plotmill32 {

struct GraphState;

// Shows the graph window on the started state and runs the application until
// it is closed.
int showgraphwindow(QApplication& app, GraphState& state);

int plotmill32main(int argc, char** argv);

}  // namespace kelvor::plotmill32
