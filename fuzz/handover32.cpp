// plotmill32's hand-over reader on one input: the reading ends normally, or
// with the message and end the program itself gives.
#include <exception>
#include <string>

#include "fuzz/entries.h"
#include "tools/graphs/handover/linesource.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/fromhandover.h"
#include "tools/graphs/standard/engine/graphstate.h"

namespace kelvor::fuzz {

namespace {

// No one to answer: every failure report is answered "Cancel".
class QuietEngineHost : public plotmill32::EngineHost {
public:
    void message(const std::string&, const std::string&) override {}
    bool failure(const std::string&) override { return false; }
    void redrawgraph(plotmill32::GraphState&, std::int32_t) override {}
};

}  // namespace

int handover32(const std::uint8_t* data, std::size_t size) {
    graphs::LineSource lines(std::string(reinterpret_cast<const char*>(data), size));
    QuietEngineHost host;
    plotmill32::GraphState s;
    // A fault (the failure report that asks the user to report it) never
    // answers bad input: it is not caught here, so it is found.
    try {
        plotmill32::onlyonce(lines, host, s);
    } catch (const plotmill32::EndProgram&) {
    } catch (const std::exception&) {
        // The program's start-up says what it was and ends with status 1.
    }
    return 0;
}

}  // namespace kelvor::fuzz
