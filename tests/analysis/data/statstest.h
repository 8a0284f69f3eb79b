#pragma once
// Small stores for the statistics over the observations: facets with
// consecutive element indexes, every element measurable, one rating scale.
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "analysis/data/obspass.h"
#include "analysis/data/runstore.h"
#include "tests/analysis/core/storetest.h"

namespace kelvor::test {

struct StatObs {
    std::vector<std::int32_t> elements;  // per position
    std::int32_t model = 0;
    float weight = 1;
    std::int16_t datum = 0;
};

// Facets of the given spans on positions of the given facets; every element
// measurable (-1) at measure 0 with weight 1; model 0 is statement 0
// (weight 1, rating scale) on scale 0, whose top category is `top`
// (thresholds 0, codes 0..top).
inline void statmodel(StoreRun& r, const std::vector<std::int64_t>& spans, const std::vector<std::int16_t>& positions,
                      std::int16_t top) {
    r.layout(spans, positions);
    ModelArrays& m = r.a.arrays;
    const auto slots = static_cast<std::size_t>(m.elemslots) + 1;
    m.positive.assign(static_cast<std::size_t>(m.nfacets) + 1, 0);
    m.positive[1] = -1;
    m.facetmeanmeasure.assign(static_cast<std::size_t>(m.nfacets) + 1, 0.0f);
    m.pointbiserialfacets.assign(static_cast<std::size_t>(m.nfacets) + 1, 0);
    m.elemstatus.assign(slots, -1);
    m.elemstatus[0] = 0;
    m.elemmeasure.assign(slots, 0.0f);
    m.elemstats.assign(slots, ElementStats{});
    for (std::size_t k = 1; k < slots; ++k) m.elemstats[k].weight = 1;
    m.instancemodel = {0};
    m.instancescale = {0};
    m.modelweight = {1};
    m.modeltype = {ScaleKind::ratingscale};
    m.scaletop = {top};
    std::vector<std::int16_t> codes;
    for (std::int16_t c = 0; c <= top; ++c) codes.push_back(c);
    m.catmap = {codes};
    m.scaleparam = {std::vector<float>(static_cast<std::size_t>(top) + 1, 0.0f)};
    m.scaleparam[0][0] = 1;
    m.catstatus = {std::vector<std::int16_t>(static_cast<std::size_t>(top) + 1, 0)};
    m.catprob.assign(306, 0.0f);
    Settings& s = r.a.settings;
    s.hardware = 80;
    s.minexp = std::exp(-80.0f);
    s.reversedsum = -1;
    s.ptbiserial = PointCorrelation::measure;
    s.interrater.assign(1, 0);
}

inline void storestats(StoreRun& r, const std::vector<StatObs>& list) {
    ASSERT_TRUE(RunStore(r.a).openvalues(r.a.temp));
    ASSERT_EQ(RunStore(r.a).openelements(r.a.temp, r.a.arrays), StoreOpening::opened);
    for (const StatObs& o : list) {
        for (std::size_t p = 0; p < o.elements.size(); ++p) r.a.arrays.currentelements[p + 1] = o.elements[p];
        r.a.store.obscount += 1;
        RunStore(r.a).appendvalue(ObsValue{o.model, o.weight, o.datum});
        RunStore(r.a).appendelements(r.a.arrays.currentelements);
    }
    RunStore(r.a).flushelements();
    RunStore(r.a).flushvalues();
}

}  // namespace kelvor::test
