/*
 * Runs the program from its start to its exit status. The start step takes the program's name from
 * its own path and hands the arguments to the engine, whose reports come up through the host as
 * message dialogs. The show step then opens the graph window on the same state. State and host
 * live in the main function, and the callbacks hold them by reference, so they must last until the
 * shared program runner returns.
 */
#include "tools/graphs/standard/window/plotmill32app.h"

#include <QApplication>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/graphs/chart/graphprogram.h"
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
class BoxHost : public graphs::MessageBoxHost<EngineHost> {
public:
    // Both flag bits, 1 | 2 = 3, show both buttons; only "Cancel" gives false.
    bool failure(const std::string& text) override {
        return msgboxfunction(text, kContinueFlag | kCancelFlag, "Graphing...", kGraphHelpContext);
    }
    void redrawgraph(GraphState& s, std::int32_t keepseries) override { replotgraph(*this, s, keepseries); }
    void msgboxsub(const std::string& text, std::int32_t flags, const std::string& caption,
                   std::int32_t helpcontext) override {
        msgboxfunction(text, flags, caption, helpcontext);
    }
};

}  // namespace

int showgraphwindow(QApplication& app, GraphState& state) {
    return graphs::runwindow(app, [&](platform::StartedProcesses* processes) {
        return std::make_unique<GraphWindow>(state, nullptr, processes);
    });
}

int plotmill32main(int argc, char** argv) {
    GraphState state;
    BoxHost host;
    graphs::GraphProgram program;
    program.name = "plotmill32";
    program.start = [&](const std::string& ownpath, const std::vector<std::string>& args) -> std::optional<int> {
        state.exename = exenamefrom(ownpath);
        // A status from the engine ends the program with that status; an empty one lets the start
        // go on to the window test below.
        if (const std::optional<int> status = Main(args, host, state)) return status;
        // The first graph was refused after its message: the window never opens.
        if (state.controls.windowunloaded) return 0;
        return std::nullopt;
    };
    program.show = [&](QApplication& app) { return showgraphwindow(app, state); };
    program.nameversion = [&] { return exenameversion(state.exename); };
    return graphs::rungraphprogram(argc, argv, program);
}

}  // namespace kelvor::plotmill32
