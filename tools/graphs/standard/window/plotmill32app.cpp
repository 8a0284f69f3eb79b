#include "tools/graphs/standard/window/plotmill32app.h"

#include <QApplication>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "common/platform/process.h"
#include "common/platform/unattended.h"
#include "tools/graphs/chart/display.h"
#include "tools/graphs/chart/graphmessage.h"
#include "tools/graphs/chart/windowstop.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/replot.h"
#include "tools/graphs/standard/engine/startup.h"
#include "tools/graphs/standard/window/graphwindow.h"
#include "tools/graphs/standard/window/messageform.h"

namespace kelvor::plotmill32 {

namespace {

// The start-up's host: the first replot only fills the chart model, which the
// window shows once it opens.
class BoxHost : public EngineHost {
public:
    void message(const std::string& text, const std::string& title) override {
        graphs::showgraphmessage(text, title);
    }
    bool failure(const std::string& text) override {
        return msgboxfunction(text, kContinueFlag | kCancelFlag, "Graphing...", kGraphHelpContext);
    }
    void redrawgraph(GraphState& s, std::int32_t keepseries) override { replotgraph(*this, s, keepseries); }
    void msgboxsub(const std::string& text, std::int32_t flags, const std::string& caption,
                   std::int32_t helpcontext) override {
        msgboxfunction(text, flags, caption, helpcontext);
    }
};

std::string ownpath(const char* argv0) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(argv0 != nullptr ? argv0 : "plotmill32") : self.string();
}

}  // namespace

int showgraphwindow(QApplication& app, GraphState& state) {
    platform::StartedProcesses processes;
    int status = 0;
    {
        GraphWindow window(state, nullptr, &processes);
        window.show();
        graphs::endwindowonstopsignals();
        status = app.exec();
    }
    // Only our own children, and only those that have ended, are reaped.
    processes.reapFinished();
    return status;
}

int plotmill32main(int argc, char** argv) {
    GraphState state;
    try {
        state.exename = exenamefrom(ownpath(argc > 0 ? argv[0] : nullptr));
        const bool display = graphs::hasdisplay();
        // Boxes need the application; nobody to answer them needs none.
        std::unique_ptr<QApplication> app;
        if (display && !platform::unattended()) app = std::make_unique<QApplication>(argc, argv);
        BoxHost host;
        const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        if (const std::optional<int> status = Main(args, host, state)) return *status;
        // The first graph was refused after its message: the window never opens.
        if (state.controls.windowunloaded) return 0;
        if (!display) {
            std::cerr << "plotmill32: no display, the graph window cannot be shown\n";
            return 1;
        }
        if (!app) app = std::make_unique<QApplication>(argc, argv);
        return showgraphwindow(*app, state);
    } catch (const std::exception& e) {
        std::cerr << exenameversion(state.exename) << ": " << e.what() << "\n";
        return 1;
    } catch (...) {
        std::cerr << "plotmill32: the start-up failed\n";
        return 1;
    }
}

}  // namespace kelvor::plotmill32
