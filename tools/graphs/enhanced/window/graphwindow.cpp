#include "tools/graphs/enhanced/window/graphwindow.h"

#include "tools/graphs/enhanced/chart/graphcanvas.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/startup.h"

namespace kelvor::plotmill64 {

GraphWindow::GraphWindow(DisplayState& state, GraphData& data, QWidget* parent, platform::StartedProcesses* processes)
    : QMainWindow(parent), state_(state), data_(data), processes_(processes) {
    ++state_.subactive;
    setWindowTitle(QString::fromStdString(graphcaption(data_.bignamef)));
    canvas_ = new GraphCanvas(this);
    setCentralWidget(canvas_);
    resize(1000, 700);
    --state_.subactive;
}

void GraphWindow::help() {
    if (processes_ != nullptr) HelpProcessor(state_, *processes_);
}

}  // namespace kelvor::plotmill64
