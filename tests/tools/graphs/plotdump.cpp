// plotdump [--press N]... <code> <file>: plotmill64's start-up and the
// engine's first graph without a window, then each right-hand button N
// pressed in turn. Prints the graph data and display state, one variable a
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
    std::vector<int> presses;
    while (args.size() >= 2 && args[0] == "--press") {
        try {
            presses.push_back(std::stoi(args[1]));
        } catch (const std::exception&) {
            std::cerr << "plotdump: --press wants a button number\n";
            return 2;
        }
        args.erase(args.begin(), args.begin() + 2);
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
    for (int button : presses) engine.doRightButtonAction(button);
    for (const std::string& line : kelvor::graphtest::dumpgraphdata(s, g)) std::cout << line << '\n';
    for (const std::string& line : kelvor::graphtest::dumpchart(engine, window)) std::cout << line << '\n';
    std::cout << "data text:\n" << datatext(engine.chart);
    return window.ended ? 1 : 0;
}
