#pragma once
// Items of one hand-set rating scale for the model-curve and replot tests.
#include <cstdint>
#include <vector>

#include "tools/graphs/standard/engine/graphstate.h"

namespace kelvor::plotmill32::test {

inline  // `count` items of one rating scale with thresholds `thresholds` (from
        // category 1) and all categories active, on the grid -2, -1, 0, 1, 2.
    GraphState
    items(std::int32_t count, const std::vector<float>& thresholds, std::int32_t bottom = 0) {
    GraphState s;
    const std::int32_t top = static_cast<std::int32_t>(thresholds.size());
    for (auto* l : {&s.modeltypes, &s.itemgroups, &s.topcategories, &s.bottomcategories}) l->resize(count);
    s.dlogit.resize(count);
    s.thresholds.resize(count, top);
    s.anchors.resize(count, top);
    for (std::int32_t i = 1; i <= count; ++i) {
        s.itemgroups.set(i, i);
        s.topcategories.set(i, top);
        s.bottomcategories.set(i, bottom);
        for (std::int32_t k = 1; k <= top; ++k) {
            s.thresholds.set(i, k, thresholds[static_cast<std::size_t>(k - 1)]);
            s.anchors.set(i, k, 1);
        }
    }
    s.pointprobabilities.assign(static_cast<std::size_t>(top) + 1, 0.0);
    s.userscale = 1;
    s.largestexponent = 88;
    s.lowvalu = -2;
    s.gridsteps = 4;
    s.colunits = 1;
    s.currentitem = 1;
    return s;
}

}  // namespace kelvor::plotmill32::test
