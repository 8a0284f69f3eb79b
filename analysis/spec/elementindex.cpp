/*
 * Turns an element number of a facet into its index, trying the cheap answers before bisecting the
 * facet's stretch of elemnumber. elementindex calls elementslot and then follows a target link. A
 * search that hits updates the facet's lookup memory in ModelArrays, so a lookup can write to the
 * shared arrays.
 */
#include "analysis/spec/elementindex.h"

#include <cstddef>

#include "analysis/state/arrays.h"

namespace kelvor {

namespace {

// The middle of a bisection: the mean rounded to the nearest whole number,
// halves to the even neighbour.
std::int32_t middle(std::int32_t lo, std::int32_t hi) {
    // Halves go to even: 2 and 3 give 2, 3 and 4 give 4. The result stays within lo..hi, so each
    // step of the search narrows the range.
    const std::int64_t sum = static_cast<std::int64_t>(lo) + hi;
    std::int64_t mid = sum / 2;  // lo and hi are not negative here
    if (sum % 2 != 0 && mid % 2 != 0) ++mid;
    return static_cast<std::int32_t>(mid);
}

}  // namespace

std::int32_t elementslot(ModelArrays& m, std::int32_t keepzero, std::int32_t number, std::int16_t facet,
                         std::int16_t& emptyfacet) {
    if (number == keepzero) return 0;
    const auto f = static_cast<std::size_t>(facet);
    if (facet < 1 || f >= m.facetlow.size() || f >= m.facethigh.size()) {
        // A facet out of range is answered like an unlisted number, not like an empty facet.
        emptyfacet = -1;
        return -1;
    }
    std::int32_t lo = m.facetlow[f];
    std::int32_t hi = m.facethigh[f];
    if (hi < lo) {
        emptyfacet = facet;
        return -1;
    }
    emptyfacet = -1;
    const std::int32_t lowest = m.facetminnumber[f];
    const std::int32_t highest = m.facetmaxnumber[f];
    if (number < lowest || number > highest) return -1;
    // The table is only ever built whole; an index beyond it means no table.
    if (lo < 1 || static_cast<std::size_t>(hi) >= m.elemnumber.size()) return -1;
    // With lowest number 10 at index 5, number 12 is at index 7.
    if (m.facetdense[f] != 0) return number - lowest + lo;
    if (number == m.lookupnumber[f]) return m.lookupslot[f];
    if (number == highest) return hi;
    if (number == lowest) return lo;
    while (lo <= hi) {
        const std::int32_t mid = middle(lo, hi);
        const std::int32_t found = m.elemnumber[static_cast<std::size_t>(mid)];
        if (found > number) {
            hi = mid - 1;
        } else if (found < number) {
            lo = mid + 1;
        } else {
            m.lookupnumber[f] = number;
            m.lookupslot[f] = mid;
            return mid;
        }
    }
    return -1;
}

std::int32_t elementindex(ModelArrays& m, std::int32_t keepzero, std::int32_t number, std::int16_t facet,
                          std::int16_t& emptyfacet) {
    const std::int32_t slot = elementslot(m, keepzero, number, facet, emptyfacet);
    if (slot > 0 && static_cast<std::size_t>(slot) < m.elemstats.size()) {
        // Results 0 and -1 pass through unchanged, and one link is followed, not a chain.
        const std::int32_t target = m.elemstats[static_cast<std::size_t>(slot)].targetlink;
        if (target >= 0) return target;
    }
    return slot;
}

}  // namespace kelvor
