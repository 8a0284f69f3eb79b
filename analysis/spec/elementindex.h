#pragma once
// Element numbers to element indexes. Every listed element of every facet has
// one index 1..elemslots; a facet's elements take consecutive indexes in
// ascending element number. Index 0 is the null element (Keepzero=).
#include <cstdint>

namespace kelvor {

struct ModelArrays;

// The index of element `number` of `facet`: 0 for the null element number
// `keepzero`; -1 when the facet has no elements (`emptyfacet` then receives
// the facet number; otherwise -1, and it is left alone for the null element)
// or the number is not listed. Facets with consecutive numbers are indexed by
// subtraction; others by the facet's last-lookup memory or a binary search,
// whose hit the memory then keeps. Raises no error.
std::int32_t elementslot(ModelArrays& arrays, std::int32_t keepzero, std::int32_t number, std::int16_t facet,
                         std::int16_t& emptyfacet);

// As `elementslot`, then the element's target link when it has one: the
// element whose observations this one's are counted for.
std::int32_t elementindex(ModelArrays& arrays, std::int32_t keepzero, std::int32_t number, std::int16_t facet,
                          std::int16_t& emptyfacet);

}  // namespace kelvor
