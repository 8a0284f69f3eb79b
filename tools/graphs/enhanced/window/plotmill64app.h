#pragma once
// The program as a whole: start-up, its messages as boxes (or on standard
// error when nobody is there to answer), the graph window and the exit
// status: 1 after a start-up or file message, 0 once the window is closed.

class QApplication;

namespace kelvor::plotmill64 {

struct DisplayState;
struct GraphData;

// Shows the graph window and runs the application until it is closed: 0.
int showgraphwindow(QApplication& app, DisplayState& state, GraphData& data);

int plotmill64main(int argc, char** argv);

}  // namespace kelvor::plotmill64
