#pragma once
// The graph hand-over file into plotmill64's graph data: the shared reader by
// plotmill64's rules, its `Handover` copied into the data in double
// precision, then the repair of the x ranges. A missing line, a wrong section
// marker, a count that cannot be true or a number beyond a double ends the
// reading with the message the user sees; the data then are not to be used.
#include <optional>
#include <string>

namespace kelvor::graphs {
class LineSource;
struct Handover;
}  // namespace kelvor::graphs

namespace kelvor::plotmill64 {

struct GraphData;

// Why the reading stopped: the text of the modal message.
struct ReadFailure {
    std::string message;
};

// Reads `lines` (the file named by `g.bignamef`) into `g`; `appversion` goes
// into the end-of-data message. Nothing when the whole file was read or it
// ended early where it may.
std::optional<ReadFailure> readhandover(graphs::LineSource& lines, GraphData& g, const std::string& appversion);

// What `h` holds, into `g` (the file's path kept).
void fromhandover(const graphs::Handover& h, GraphData& g);

// The x ranges made usable: a range whose low end is not below its high end
// gets a high end one above it; an absolute range about 0 whose ends nearly
// balance, and every relative range, are made symmetric about 0.
void repairranges(GraphData& g);

}  // namespace kelvor::plotmill64
