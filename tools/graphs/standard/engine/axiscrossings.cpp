/*
 * Copies the shown low end of each axis's current record into the other axis's crossing on the
 * chart model, looking the records up by `ytype` and `xtype` with a bounds check.
 */
#include "tools/graphs/standard/engine/axiscrossings.h"

#include <array>
#include <cstddef>

#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/graphstate.h"

namespace kelvor::plotmill32 {

namespace {

constexpr const char* kSource = "setaxes";

// `statement` tells the two lookups apart in a fault; an index of -1 or N throws before the array
// is read.
template <typename Record, std::size_t N>
const Record& record(const std::array<Record, N>& records, std::int32_t index, std::int32_t statement) {
    if (index < 0 || static_cast<std::size_t>(index) >= N) throw Fault{kSource, statement, kOutOfRange, "Subscript out of range"};
    return records[static_cast<std::size_t>(index)];
}

}  // namespace

void setaxes(EngineHost& host, GraphState& s) {
    // Each step under its own trap: a failed x crossing keeps the y crossing.
    trapped(host, s, [&] {
        if (s.ytype == 8 || s.ytype == 11) {
            s.chart.x.crossingautomatic = true;
        } else {
            // Cleared before the lookup, so if `ytype` is out of range the crossing is already
            // manual but keeps its previous number.
            s.chart.x.crossingautomatic = false;
            s.chart.x.crossing = record(s.yhold, s.ytype, 2).ylowshown;
        }
    });
    trapped(host, s, [&] {
        s.chart.y.crossingautomatic = false;
        s.chart.y.crossing = record(s.xhold, s.xtype, 3).xlowshown;
    });
}

}  // namespace kelvor::plotmill32
