// plotmill64's hand-over reader on one input: the reading ends normally, or
// with the message and end the program itself gives.
#include <exception>
#include <string>

#include "fuzz/entries.h"
#include "tools/graphs/enhanced/engine/fromhandover.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/handover/linesource.h"

namespace kelvor::fuzz {

int handover64(const std::uint8_t* data, std::size_t size) {
    graphs::LineSource lines(std::string(reinterpret_cast<const char*>(data), size));
    plotmill64::GraphData g;
    try {
        if (!plotmill64::readhandover(lines, g, "fuzz")) plotmill64::repairranges(g);
    } catch (const std::exception&) {
        // The program's start-up says what it was and ends with status 1.
    }
    return 0;
}

}  // namespace kelvor::fuzz
