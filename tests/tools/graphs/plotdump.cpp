// plotdump <code> <file>: plotmill64's start-up without its window, then the
// graph data and display state it would draw from, one variable a line.
// plotdump --standard <code> <file>: the same for plotmill32, with its axis
// records and the model curves of the first item. A start-up or file message
// goes to standard error, with the program's exit status.
#include <iostream>
#include <string>
#include <vector>

#include "common/platform/unattended.h"
#include "tests/tools/graphs/lib/graphdump.h"
#include "tests/tools/graphs/lib/standarddump.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/startup.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/graphstate.h"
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
    void recharj(kelvor::plotmill32::GraphState&, std::int32_t) override {}
};

void print(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) std::cout << line << '\n';
}

int standard(const std::vector<std::string>& args) {
    kelvor::plotmill32::GraphState s;
    StandardErrorHost host;
    if (const auto status = kelvor::plotmill32::Main(args, host, s)) return *status;
    print(kelvor::graphtest::dumpstandard(s));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kelvor::plotmill64;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--standard") return standard(std::vector<std::string>(args.begin() + 1, args.end()));
    DisplayState s;
    GraphData g;
    programtexts("plotmill64", s);
    ErrorHost host;
    if (!startup(args, host, s, g)) return 1;
    print(kelvor::graphtest::dumpgraphdata(s, g));
    return 0;
}
