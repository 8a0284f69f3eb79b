#pragma once
// Element look-up on the per-element tables: the element slot of an element
// number of a facet (optionally through its target link), the mean measure of
// each facet, and the subset bookkeeping of singly anchored groups.
#include <cstdint>

#include "analysis/spec/arrays.h"

namespace kelvor {

// The slot of element `number` of `facet`: 0 for the null element
// (`keepzero`), -1 when the facet has no such element. `emptyfacet` becomes
// the facet when it has no elements at all, else -1 (untouched for the null
// element). Remembers the facet's last successful search.
std::int32_t elementslot(ModelArrays& m, std::int32_t keepzero, std::int32_t number,
                         std::int16_t facet, std::int16_t& emptyfacet);
// As `elementslot`, then the target slot of an element that names one.
std::int32_t elementindex(ModelArrays& m, std::int32_t keepzero, std::int32_t number,
                          std::int16_t facet, std::int16_t& emptyfacet);

// The mean measure of the anchored and estimated elements of every shown facet.
void facetmeans(ModelArrays& m);
// Anchored elements leave the subset check unless they share a group-anchored
// group with other anchored elements.
void singletongroups(ModelArrays& m);

}  // namespace kelvor
