#pragma once
// The small model that the observation-pass tests evaluate, and the progress
// marks a pass shows.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/analysis/core/storetest.h"

namespace kelvor::test {

// Persons 1-3 (positively oriented), items 4-6, raters 7-8, one position each
// unless `positions` says otherwise; statuses and measures vary so that the
// evaluation takes every branch.
//   element: 1     2     3     4     5     6     7     8
//   status: -1     3     0    -1    -4    -2     1     3
//   measure: 1.5   2.0   0.0   0.5   0.0  -1.0   0.25  0.75
// Model 0 is statement 0 (weight 1) on scale 0 (top 2, codes 0-2);
// model 1 is statement 1 (weight 2) on scale 1 (top 0).
inline void passmodel(StoreRun& r, std::vector<std::int16_t> positions = {1, 2, 3}) {
    r.layout({3, 3, 2}, positions);
    ModelArrays& m = r.a.arrays;
    m.positive = {0, -1, 0, 0};
    m.facetmeanmeasure = {0, 0.5f, 0.25f, -0.5f};
    m.elemstatus = {0, -1, 3, 0, -1, -4, -2, 1, 3};
    m.elemmeasure = {0, 1.5f, 2.0f, 0, 0.5f, 0, -1.0f, 0.25f, 0.75f};
    m.elemstats.assign(9, ElementStats{});
    for (ElementStats& s : m.elemstats) s.weight = 1;
    m.elemstats[8].weight = 3;
    m.instancemodel = {0, 1};
    m.instancescale = {0, 1};
    m.modelweight = {1, 2};
    m.modeltype = {ScaleKind::ratingscale, ScaleKind::ratingscale};
    m.scaletop = {2, 0};
    m.catmap = {{0, 1, 2, -1}, {0}};
}

// The progress marks shown so far, in order.
inline std::string marks(const StoreRun& r) {
    std::string all;
    for (const auto& l : r.host.lines)
        if (l.first == ScreenLine::mark) all += l.second;
    return all;
}

}  // namespace kelvor::test
