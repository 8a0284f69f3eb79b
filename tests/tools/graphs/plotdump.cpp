// plotdump [--press N | --type G TEXT | --step G S | --rho R | --multicc A |
// --nudif A]... <code> <file>: plotmill64's start-up and the engine's first
// graph without a window, with smoothing constant R (0 when not given), then
// in turn each right-hand button N pressed (the colour dialog cancelled), TEXT
// typed into slider group G and applied, step segment S (0 "◀", 1 "▶") of
// group G pressed, or drawn button A of the "Multiple ICCs" or "Non-Uniform
// DIF" window pressed (its grid filled as the window opens first). Prints the graph data and display state, one
// variable a line, the chart description, and after a line "data text:" the point table as the data copy writes it (CR
// LF line ends). A start-up or file message goes to standard error, status 1. plotdump --standard <code> <file>:
// plotmill32's start-up without its window, then its graph data, axis records and the model curves of the first item; a
// message goes to standard error, with the program's exit status.
#include <iostream>
#include <string>
#include <vector>

#include "common/platform/unattended.h"
#include "tests/tools/graphs/lib/graphdump.h"
#include "tests/tools/graphs/lib/standarddump.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/exporttext.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/graphengine.h"
#include "tools/graphs/enhanced/engine/selectiongrid.h"
#include "tools/graphs/enhanced/engine/selections.h"
#include "tools/graphs/enhanced/engine/startup.h"
#include "tools/graphs/enhanced/engine/windowcontrols.h"
#include "tools/graphs/standard/engine/buttons.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/replot.h"
#include "tools/graphs/standard/engine/startup.h"

namespace {

class ErrorHost : public kelvor::plotmill64::StartupHost {
public:
    void message(const std::string& text, const std::string&) override { kelvor::platform::boxtostderr(text); }
};

// Every box on standard error; a failure report answered "Continue?".
class StandardErrorHost : public kelvor::plotmill32::EngineHost {
public:
    void message(const std::string& text, const std::string&) override { kelvor::platform::boxtostderr(text); }
    bool failure(const std::string& text) override {
        kelvor::platform::boxtostderr(text);
        return true;
    }
    void redrawgraph(kelvor::plotmill32::GraphState& s, std::int32_t keepseries) override {
        kelvor::plotmill32::replotgraph(*this, s, keepseries);
    }
};

void print(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) std::cout << line << '\n';
}

// The start-up, each "--press <control>" in turn, then the graph state and
// the chart model.
int standard(std::vector<std::string> args) {
    std::vector<std::string> presses;
    for (std::size_t i = 0; i < args.size();) {
        if (args[i] != "--press") {
            ++i;
            continue;
        }
        if (i + 1 >= args.size()) {
            std::cerr << "plotdump: --press wants a control\n";
            return 2;
        }
        presses.push_back(args[i + 1]);
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    }
    kelvor::plotmill32::GraphState s;
    StandardErrorHost host;
    try {
        if (const auto status = kelvor::plotmill32::Main(args, host, s)) return *status;
        for (const std::string& control : presses) {
            if (!kelvor::plotmill32::press(host, s, control)) {
                std::cerr << "plotdump: no control " << control << "\n";
                return 2;
            }
        }
    } catch (const kelvor::plotmill32::EndProgram& end) {
        return end.status;
    }
    print(kelvor::graphtest::dumpstandard(s));
    print(kelvor::graphtest::dumpchart(s));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kelvor::plotmill64;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--standard")
        return standard(std::vector<std::string>(args.begin() + 1, args.end()));
    struct Action {
        std::string option;
        int number = 0;
        std::string text;
    };
    std::vector<Action> actions;
    double rho = 0;
    while (args.size() >= 2 && (args[0] == "--press" || args[0] == "--type" || args[0] == "--step" ||
                                args[0] == "--rho" || args[0] == "--multicc" || args[0] == "--nudif")) {
        const std::size_t taken = args[0] == "--type" || args[0] == "--step" ? 3 : 2;
        try {
            if (args.size() < taken + 1) throw std::invalid_argument("short");
            if (args[0] == "--rho")
                rho = std::stod(args[1]);
            else
                actions.push_back({args[0], std::stoi(args[1]), taken == 3 ? args[2] : std::string()});
        } catch (const std::exception&) {
            std::cerr << "plotdump: " << args[0] << " wants a number" << (taken == 3 ? " and a value" : "")
                      << " before the code and the file\n";
            return 2;
        }
        args.erase(args.begin(), args.begin() + std::ptrdiff_t(taken));
    }
    DisplayState s;
    s.RHO = rho;
    GraphData g;
    programtexts("plotmill64", s);
    ErrorHost host;
    if (!startup(args, host, s, g)) return 1;
    HeadlessWindow window(s);
    GraphEngine engine(g, s, window);
    engine.buildaxes();
    engine.opening();
    for (const Action& a : actions) {
        if (a.option == "--type") {
            engine.textprocess(a.number, a.text);
        } else if (a.option == "--step") {
            engine.sliderpressed(a.number, a.text == "1" ? kStepUp : kStepDown);
        } else if (a.option == "--multicc") {
            if (!s.multicc.filled()) fillmultipleitems(s.multicc, g);
            multipleitemsaction(engine, a.number);
        } else if (a.option == "--nudif") {
            if (!s.nudif.filled()) filldif(s.nudif, g);
            nonuniformdifaction(engine, a.number);
        } else if (engine.doRightButtonAction(a.number) == WindowTask::choosecolor) {
            engine.setplotcolour(std::nullopt);
        }
    }
    print(kelvor::graphtest::dumpgraphdata(s, g));
    print(kelvor::graphtest::dumpchart(engine, window));
    std::cout << "data text:\n" << datatext(engine.chart);
    return window.ended ? 1 : 0;
}
