#pragma once
// The analysis the bench programs fill and pass over: three facets, one
// position each, one model on one rating scale 0-4.
#include <cstddef>
#include <cstdint>
#include <string>

#include "analysis/state/analysis.h"
#include "analysis/state/host.h"

namespace kelvor::bench {

class QuietHost : public Host {
public:
    void screenLine(ScreenLine, const std::string&) override {}
};

// Facets of n1, n2 and n3 elements numbered on from 1, the first positively
// oriented; element e's measure is (e mod 17) * 0.1 - 0.8, every status -1
// and every weight 1. Creates the temporary folder the store needs.
inline void threefacetmodel(Analysis& a, std::int32_t n1, std::int32_t n2, std::int32_t n3) {
    a.temp.create();
    a.settings.progresswidth = 59;
    a.settings.iterationbars = YesNo::no;
    ModelArrays& m = a.arrays;
    const std::int32_t slots = n1 + n2 + n3;
    m.nfacets = 3;
    m.facetlow = {0, 1, n1 + 1, n1 + n2 + 1};
    m.facethigh = {0, n1, n1 + n2, slots};
    m.elemslots = slots;
    m.activepositions = 3;
    m.activefacet = {0, 1, 2, 3};
    m.currentelements.assign(4, 0);
    m.positionmeasure.assign(4, 0.0f);
    m.positive = {0, -1, 0, 0};
    m.facetmeanmeasure.assign(4, 0.0f);
    m.elemstatus.assign(static_cast<std::size_t>(slots) + 1, -1);
    m.elemmeasure.assign(static_cast<std::size_t>(slots) + 1, 0.0f);
    for (std::size_t e = 1; e <= static_cast<std::size_t>(slots); ++e)
        m.elemmeasure[e] = static_cast<float>(e % 17) * 0.1f - 0.8f;
    m.elemstats.assign(static_cast<std::size_t>(slots) + 1, ElementStats{});
    for (ElementStats& s : m.elemstats) s.weight = 1;
    m.instancemodel = {0};
    m.instancescale = {0};
    m.modelweight = {1};
    m.modeltype = {ScaleKind::ratingscale};
    m.scaletop = {4};
    m.catmap = {{0, 1, 2, 3, 4}};
}

}  // namespace kelvor::bench
