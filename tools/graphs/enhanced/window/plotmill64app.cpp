/*
 * Joins start-up and the graph window into one program by filling a GraphProgram with callbacks
 * and running it. The callbacks share the DisplayState and GraphData that live in
 * plotmill64main(): start fills them and show hands them to the window.
 */
#include "tools/graphs/enhanced/window/plotmill64app.h"

#include <QApplication>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/graphs/chart/graphprogram.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/startup.h"
#include "tools/graphs/enhanced/window/graphwindow.h"

namespace kelvor::plotmill64 {

int showgraphwindow(QApplication& app, DisplayState& state, GraphData& data) {
    const int status = graphs::runwindow(app, [&](platform::StartedProcesses* processes) {
        return std::make_unique<GraphWindow>(state, data, nullptr, processes);
    });
    // Statuses 0 and 2 pass through unchanged; anything else, such as -1 or 3, becomes 1.
    return status == 0 || status == 2 ? status : 1;
}

int plotmill64main(int argc, char** argv) {
    DisplayState state;
    GraphData data;
    graphs::MessageBoxHost<StartupHost> host;
    graphs::GraphProgram program;
    program.name = "plotmill64";
    program.start = [&](const std::string& ownpath, const std::vector<std::string>& args) -> std::optional<int> {
        programtexts(ownpath, state);
        if (!startup(args, host, state, data)) return 1;
        // An empty optional means that start-up succeeded and sets no exit status.
        return std::nullopt;
    };
    program.show = [&](QApplication& app) { return showgraphwindow(app, state, data); };
    // The name is looked up at each call, so it follows the state as filled by then and falls back
    // to the plain program name while that text is empty.
    program.nameversion = [&] { return state.ExeNameVersion.empty() ? program.name : state.ExeNameVersion; };
    return graphs::rungraphprogram(argc, argv, program);
}

}  // namespace kelvor::plotmill64
