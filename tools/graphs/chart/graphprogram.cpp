#include "tools/graphs/chart/graphprogram.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <iostream>

#include "common/platform/process.h"
#include "common/platform/unattended.h"
#include "common/widgets/focusframe.h"
#include "tools/graphs/chart/display.h"
#include "tools/graphs/chart/windowstop.h"

namespace kelvor::graphs {

namespace {

// The program's own path, for the name it shows: argv[0] when the system
// cannot tell.
std::string ownpath(const char* argv0, const std::string& name) {
    const std::string self = platform::ownpath();
    return self.empty() ? (argv0 != nullptr ? std::string(argv0) : name) : self;
}

}  // namespace

int runwindow(QApplication& app,
              const std::function<std::unique_ptr<QWidget>(platform::StartedProcesses*)>& makewindow) {
    platform::StartedProcesses processes;
    // The help viewers and document openers are collected as they end, not
    // left defunct until the window closes.
    QTimer reaper;
    QObject::connect(&reaper, &QTimer::timeout, [&processes] {
        processes.reapEnded();
        platform::collectended();
    });
    reaper.start(500);
    int status = 0;
    {
        const std::unique_ptr<QWidget> window = makewindow(&processes);
        window->show();
        endwindowonstopsignals();
        status = app.exec();
    }
    // Only our own children, and only those that have ended, are reaped.
    processes.reapFinished();
    return status;
}

int rungraphprogram(int argc, char** argv, const GraphProgram& program) {
    try {
        const std::string self = ownpath(argc > 0 ? argv[0] : nullptr, program.name);
        // Boxes need the application, and the application a display; nobody
        // to answer them needs none. Without one the boxes go to standard error.
        const bool display = hasdisplay();
        std::unique_ptr<QApplication> app;
        if (display && !platform::unattended()) app = std::make_unique<QApplication>(argc, argv);
        const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        if (const std::optional<int> status = program.start(self, args)) return *status;
        if (!display) {
            std::cerr << program.name << ": no display, the graph window cannot be shown\n";
            return 1;
        }
        if (!app) app = std::make_unique<QApplication>(argc, argv);
        widgets::markfocusinallwindows();
        return program.show(*app);
    } catch (const std::exception& e) {
        std::cerr << program.nameversion() << ": " << e.what() << "\n";
        return 1;
    } catch (...) {
        std::cerr << program.name << ": the start-up failed\n";
        return 1;
    }
}

}  // namespace kelvor::graphs
