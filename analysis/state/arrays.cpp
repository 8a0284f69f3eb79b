/*
 * Sizes the model's arrays as the counts they depend on become known. The facet and position
 * arrays are rebuilt from zero at each call, while the scale arrays only grow and keep what they
 * hold. `startingsizes` resets some of the same arrays to small bounds, so it has to come before
 * `sizeentered` and `sizescales`, or their sizes are lost.
 */
#include "analysis/state/arrays.h"

#include <algorithm>

namespace kelvor {

namespace {
template <typename T>
void dimension(std::vector<T>& v, std::size_t bound) {
    // `bound` is the highest valid index, not the length, so entry 0 exists besides 1..`bound`.
    // Old contents are dropped.
    v.assign(bound + 1, T{});
}
}  // namespace

void sizefacets(ModelArrays& a) {
    // With no facet count given, two facets are assumed; this also makes sure that index 1, set
    // below, exists.
    if (a.nfacets == 0) a.nfacets = 2;
    const std::size_t n = static_cast<std::size_t>(a.nfacets);
    dimension(a.facetlow, n);
    dimension(a.facethigh, n);
    dimension(a.lookupslot, n);
    dimension(a.facetminnumber, n);
    dimension(a.facetmaxnumber, n);
    dimension(a.lookupnumber, n);
    dimension(a.facetdense, n);
    dimension(a.facetlabel, n);
    dimension(a.facetcodes, n);
    dimension(a.labelwidth, n);
    dimension(a.numberwidth, n);
    dimension(a.facetcount, n);
    dimension(a.facetmaxgroup, n);
    dimension(a.noncenter, n);
    dimension(a.positive, n);
    dimension(a.biasfacets, n);
    dimension(a.facetdelements, n);
    dimension(a.labelsortfirst, n);
    dimension(a.labelsortlast, n);
    a.esubtotals.assign(n + 1, std::vector<std::int16_t>(n + 1, 0));
    dimension(a.pointbiserialfacets, n);
    dimension(a.facetmeanmeasure, n);
    dimension(a.facetpriority, n);
    dimension(a.nulllabel, n);
    for (std::size_t f = 1; f <= n; ++f) a.facetpriority[f] = 1;
    // Only facet 1 starts with these two marks set (-1); the other facets keep 0.
    a.noncenter[1] = -1;
    a.positive[1] = -1;
}

bool sizeentered(ModelArrays& a) {
    const std::size_t n = static_cast<std::size_t>(std::max<std::int16_t>(a.datafacets, 0));
    dimension(a.entered, n);
    dimension(a.activeposition, n);
    dimension(a.dvaluetext, n);
    dimension(a.dvaluesource, n);
    dimension(a.dvaluestart, n);
    dimension(a.dvaluelength, n);
    dimension(a.positionfacet, n);
    dimension(a.currentelements, n);
    dimension(a.positionelement, n);
    dimension(a.activefacet, n);
    dimension(a.unexpectedlist, n);
    dimension(a.positionmeasure, n);
    dimension(a.modelterms, n);
    dimension(a.rangeallowed, n);
    a.positionbound = static_cast<std::int16_t>(a.datafacets + 1);
    // Added up as an int so that a sum beyond 16 bits is seen before it is narrowed. On false the
    // arrays are already resized, but the three field numbers keep their old values.
    const int last = a.activepositions + 3;
    if (last > 32767) return false;
    // The extra fields follow the active positions: with 3 of them, the scale is field 4, the
    // weight 5 and the last field 6.
    a.lastfield = static_cast<std::int16_t>(last);
    a.weightfield = static_cast<std::int16_t>(a.activepositions + 2);
    a.scalefield = static_cast<std::int16_t>(a.activepositions + 1);
    return true;
}

void sizescales(ModelArrays& a) {
    const std::int32_t scales = std::max(a.nscales, 0);
    // Sizes are compared as highest indexes, signed, so that an empty array counts as -1 and is
    // grown even for 0 scales.
    if (static_cast<std::int32_t>(a.scaletop.size()) - 1 < scales) {
        a.scaletop.resize(static_cast<std::size_t>(scales) + 11, 0);
        a.scalecodenumber.resize(static_cast<std::size_t>(scales) + 11, 0);
    }
    const std::int32_t scalebound = static_cast<std::int32_t>(a.catdatacount.size()) - 1;
    // Row 0 stands for all rows, so every row must have the same length.
    const std::int32_t catbound = a.catdatacount.empty() ? -1 : static_cast<std::int32_t>(a.catdatacount[0].size()) - 1;
    if (scalebound < scales || catbound < a.maxdatacode) {
        // Only a bound that is too small is raised, with 10 to spare: from bounds of 1 and 1, 3
        // scales and a top code of 9 give 13 and 19. Neither bound shrinks, so the copy below
        // stays inside the new table.
        const std::int32_t newscales = scalebound < scales ? scales + 10 : scalebound;
        const std::int32_t newcats = catbound < a.maxdatacode ? a.maxdatacode + 10 : catbound;
        std::vector<std::vector<double>> grown(
            static_cast<std::size_t>(newscales) + 1,
            std::vector<double>(static_cast<std::size_t>(std::max(newcats, 0)) + 1, 0.0));
        for (std::size_t s = 0; s < a.catdatacount.size(); ++s)
            for (std::size_t c = 0; c < a.catdatacount[s].size(); ++c) grown[s][c] = a.catdatacount[s][c];
        a.catdatacount.swap(grown);
    }
}

void startingsizes(ModelArrays& a) {
    a.unexpectedlist.assign(2, std::string());
    a.catdatacount.assign(2, std::vector<double>(2, 0.0));
    a.scaletop.assign(2, 0);
    a.scalecodenumber.assign(2, 0);
    a.instanceterms.assign(101, 0);
    a.instancemodel.assign(101, 0);
    a.instancescale.assign(101, 0);
}

}  // namespace kelvor
