#pragma once
// The graph window: titled "Graphs " and the hand-over file's path without
// its extension, with the canvas the graph is drawn into. Its controls and
// behaviour come with the window's own parts.
#include <QMainWindow>

namespace kelvor::platform {
class StartedProcesses;
}

namespace kelvor::plotmill64 {

struct DisplayState;
struct GraphData;
class GraphCanvas;

class GraphWindow : public QMainWindow {
public:
    // `processes` records the help viewer started from the window.
    GraphWindow(DisplayState& state, GraphData& data, QWidget* parent = nullptr,
                platform::StartedProcesses* processes = nullptr);
    GraphCanvas* canvas() const { return canvas_; }
    // The help page of the graph window.
    void help();

private:
    DisplayState& state_;
    GraphData& data_;
    GraphCanvas* canvas_ = nullptr;
    platform::StartedProcesses* processes_ = nullptr;
};

}  // namespace kelvor::plotmill64
