// plotdump [--press N | --type G TEXT | --step G S]... <code> <file>:
// plotmill64's start-up and the engine's first graph without a window, then in
// turn each right-hand button N pressed (the colour dialog cancelled), TEXT
// typed into slider group G and applied, or step segment S (0 "◀", 1 "▶") of
// group G pressed. Prints the graph data and display state, one variable a
// line, the chart description, and after a line "data text:" the point table
// as the data copy writes it (CR LF line ends). A start-up or file message
// goes to standard error, status 1.
#include <iostream>
#include <string>
#include <vector>

#include "common/platform/unattended.h"
#include "tests/tools/graphs/lib/graphdump.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/exporttext.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/graphengine.h"
#include "tools/graphs/enhanced/engine/startup.h"
#include "tools/graphs/enhanced/engine/windowcontrols.h"

namespace {

class ErrorHost : public kelvor::plotmill64::StartupHost {
public:
    void message(const std::string& text, const std::string&) override { kelvor::platform::boxtostderr(text); }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace kelvor::plotmill64;
    std::vector<std::string> args(argv + 1, argv + argc);
    struct Action {
        std::string option;
        int number = 0;
        std::string text;
    };
    std::vector<Action> actions;
    while (args.size() >= 2 && (args[0] == "--press" || args[0] == "--type" || args[0] == "--step")) {
        const std::size_t taken = args[0] == "--press" ? 2 : 3;
        try {
            if (args.size() < taken + 1) throw std::invalid_argument("short");
            actions.push_back({args[0], std::stoi(args[1]), taken == 3 ? args[2] : std::string()});
        } catch (const std::exception&) {
            std::cerr << "plotdump: " << args[0] << " wants a number" << (taken == 3 ? " and a value" : "")
                      << " before the code and the file\n";
            return 2;
        }
        args.erase(args.begin(), args.begin() + std::ptrdiff_t(taken));
    }
    DisplayState s;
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
        } else if (engine.doRightButtonAction(a.number) == WindowTask::choosecolor) {
            engine.setplotcolour(std::nullopt);
        }
    }
    for (const std::string& line : kelvor::graphtest::dumpgraphdata(s, g)) std::cout << line << '\n';
    for (const std::string& line : kelvor::graphtest::dumpchart(engine, window)) std::cout << line << '\n';
    std::cout << "data text:\n" << datatext(engine.chart);
    return window.ended ? 1 : 0;
}
