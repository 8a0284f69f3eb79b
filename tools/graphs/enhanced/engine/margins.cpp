/*
 * Keeps the stored margin positions and the margins they name in step. Reading and storing pass
 * through the same clamp, so a position taken from either can index both lists.
 */
#include "tools/graphs/enhanced/engine/margins.h"

#include <algorithm>

#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/graphengine.h"
#include "tools/graphs/enhanced/engine/windowcontrols.h"

namespace kelvor::plotmill64 {

namespace {

int onlist(std::int64_t position) { return int(std::clamp<std::int64_t>(position, 0, kMarginChoices - 1)); }

}  // namespace

MarginPositions storedmargins(const DisplayState& s) {
    return {onlist(s.leftmarginselect), onlist(s.bottommarginselect)};
}

void acceptmargins(GraphEngine& engine, int leftposition, int bottomposition) {
    DisplayState& s = engine.s;
    s.leftmarginselect = onlist(leftposition);
    s.bottommarginselect = onlist(bottomposition);
    // Needs the positions clamped just above: position 3 gives margin 45 and legend height 60.
    s.leftmargin = kLeftMargins[std::size_t(s.leftmarginselect)];
    s.bottommargin = kLegendHeights[std::size_t(s.bottommarginselect)];
    engine.window.render();
}

}  // namespace kelvor::plotmill64
