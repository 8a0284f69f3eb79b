#include "tools/graphs/enhanced/window/plotmill64app.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "common/platform/process.h"
#include "common/platform/unattended.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/startup.h"
#include "tools/graphs/enhanced/window/graphwindow.h"
#include "tools/graphs/chart/display.h"
#include "tools/graphs/chart/graphmessage.h"
#include "tools/graphs/chart/windowstop.h"

namespace kelvor::plotmill64 {

namespace {

class BoxHost : public StartupHost {
public:
    void message(const std::string& text, const std::string& title) override {
        graphs::showgraphmessage(text, title);
    }
};

std::string ownpath(const char* argv0) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(argv0 != nullptr ? argv0 : "plotmill64") : self.string();
}

}  // namespace

int showgraphwindow(QApplication& app, DisplayState& state, GraphData& data) {
    platform::StartedProcesses processes;
    int status = 0;
    {
        GraphWindow window(state, data, nullptr, &processes);
        window.show();
        graphs::endwindowonstopsignals();
        status = app.exec();
    }
    // Only our own children, and only those that have ended, are reaped.
    processes.reapFinished();
    return status == 0 || status == 2 ? status : 1;
}

int plotmill64main(int argc, char** argv) {
    DisplayState state;
    GraphData data;
    try {
        programtexts(ownpath(argc > 0 ? argv[0] : nullptr), state);
        // Boxes need the application; nobody to answer them needs none.
        std::unique_ptr<QApplication> app;
        if (!platform::unattended()) app = std::make_unique<QApplication>(argc, argv);
        BoxHost host;
        const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        if (!startup(args, host, state, data)) return 1;
        if (!graphs::hasdisplay()) {
            std::cerr << "plotmill64: no display, the graph window cannot be shown\n";
            return 1;
        }
        if (!app) app = std::make_unique<QApplication>(argc, argv);
        return showgraphwindow(*app, state, data);
    } catch (const std::exception& e) {
        std::cerr << (state.ExeNameVersion.empty() ? std::string("plotmill64") : state.ExeNameVersion) << ": " << e.what()
                  << "\n";
        return 1;
    } catch (...) {
        std::cerr << "plotmill64: the start-up failed\n";
        return 1;
    }
}

}  // namespace kelvor::plotmill64
