#pragma once
// The frame both graph programs run in: the application made only when a box
// can be answered, the start-up with its messages as boxes (or on standard
// error when nobody is there to answer), the graph window until it is closed
// or a stop signal ends it, and whatever escapes reported on standard error
// with status 1.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/graphs/chart/graphmessage.h"

class QApplication;
class QWidget;

namespace kelvor::platform {
class StartedProcesses;
}

namespace kelvor::graphs {

// A start-up host (either program's) whose messages are boxes.
template <typename Host>
class MessageBoxHost : public Host {
public:
    void message(const std::string& text, const std::string& title) override { showgraphmessage(text, title); }
};

// The window `makewindow` builds (it records the children it starts in the
// list it is given), shown until the application's event loop ends, stop
// signals included; then the children that have ended are reaped, and only
// those. The event loop's status.
int runwindow(QApplication& app,
              const std::function<std::unique_ptr<QWidget>(platform::StartedProcesses*)>& makewindow);

// What one graph program adds to the frame.
struct GraphProgram {
    std::string name;  // "plotmill64": the program's path when none can be found, the messages' prefix
    // The start-up from the program's own path and its arguments, once boxes
    // can be shown: a status ends the program there.
    std::function<std::optional<int>(const std::string& ownpath, const std::vector<std::string>& args)> start;
    // The graph window run until it is closed: the program's status.
    std::function<int(QApplication&)> show;
    // The prefix of an unforeseen failure's message.
    std::function<std::string()> nameversion;
};

// The program's main(): the start-up, then "<name>: no display, the graph
// window cannot be shown" (status 1) or the window.
int rungraphprogram(int argc, char** argv, const GraphProgram& program);

}  // namespace kelvor::graphs
