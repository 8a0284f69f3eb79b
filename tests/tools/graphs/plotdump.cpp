// plotdump <code> <file>: plotmill64's start-up without its window, then the
// graph data and display state it would draw from, one variable a line. A
// start-up or file message goes to standard error, status 1.
#include <iostream>
#include <string>
#include <vector>

#include "common/platform/unattended.h"
#include "tests/tools/graphs/lib/graphdump.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/startup.h"

namespace {

class ErrorHost : public kelvor::plotmill64::StartupHost {
public:
    void message(const std::string& text, const std::string&) override { kelvor::platform::boxtostderr(text); }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace kelvor::plotmill64;
    DisplayState s;
    GraphData g;
    programtexts("plotmill64", s);
    ErrorHost host;
    if (!startup(std::vector<std::string>(argv + 1, argv + argc), host, s, g)) return 1;
    for (const std::string& line : kelvor::graphtest::dumpgraphdata(s, g)) std::cout << line << '\n';
    return 0;
}
