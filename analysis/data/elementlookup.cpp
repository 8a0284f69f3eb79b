/*
 * Finds the slot of an element number within its facet's range of slots, and computes facet means
 * and subset flags over the same ranges. A search goes from the cheap answers to the dear one:
 * null element, number range, dense numbering, last hit, end slots, then bisection. The bisection
 * needs `elemnumber` ascending within each facet.
 */
#include "analysis/data/elementlookup.h"

#include <algorithm>
#include <map>

namespace kelvor {

namespace {

// Reads a table entry, or gives `fallback` when the index lies outside the table.
template <typename T>
T at(const std::vector<T>& v, std::int64_t i, T fallback) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : fallback;
}

// The middle of a bisection, halves to the even neighbour.
std::int64_t middle(std::int64_t lo, std::int64_t hi) {
    const std::int64_t sum = lo + hi;
    std::int64_t mid = sum / 2;
    if (sum % 2 != 0 && mid % 2 != 0) ++mid;
    return mid;
}

}  // namespace

std::int32_t elementslot(ModelArrays& m, std::int32_t keepzero, std::int32_t number,
                         std::int16_t facet, std::int16_t& emptyfacet) {
    // Tested before the facet is looked at, so the null element is found even for a facet without
    // elements.
    if (number == keepzero) return 0;
    if (facet < 0 || static_cast<std::size_t>(facet) >= m.facetlow.size() ||
        static_cast<std::size_t>(facet) >= m.facethigh.size()) {
        emptyfacet = facet;
        return -1;
    }
    const auto f = static_cast<std::size_t>(facet);
    std::int64_t lo = m.facetlow[f];
    std::int64_t hi = m.facethigh[f];
    if (hi < lo) {
        emptyfacet = facet;
        return -1;
    }
    emptyfacet = -1;
    // The fallbacks 0 and -1 form an empty range, so a facet missing from both tables matches no
    // number.
    const std::int32_t minnumber = at(m.facetminnumber, facet, 0);
    const std::int32_t maxnumber = at(m.facetmaxnumber, facet, -1);
    if (number < minnumber || number > maxnumber) return -1;
    // Dense numbers run without gaps, so the slot follows by offset: lowest number 5 in slot 20
    // puts number 8 in slot 23. The 64-bit difference cannot overflow.
    if (at<std::int16_t>(m.facetdense, facet, 0) != 0)
        return static_cast<std::int32_t>(static_cast<std::int64_t>(number) - minnumber + lo);
    // A remembered slot of 0 means that no search has succeeded yet.
    if (f < m.lookupnumber.size() && f < m.lookupslot.size() && number == m.lookupnumber[f] &&
        m.lookupslot[f] > 0)
        return m.lookupslot[f];
    if (number == maxnumber) return static_cast<std::int32_t>(hi);
    if (number == minnumber) return static_cast<std::int32_t>(lo);
    while (lo <= hi) {
        const std::int64_t mid = middle(lo, hi);
        const std::int32_t e = at(m.elemnumber, mid, number);
        if (e > number) {
            hi = mid - 1;
        } else if (e < number) {
            lo = mid + 1;
        } else {
            // Misses are not remembered, so the last successful search stays available.
            if (f < m.lookupnumber.size() && f < m.lookupslot.size()) {
                m.lookupnumber[f] = number;
                m.lookupslot[f] = static_cast<std::int32_t>(mid);
            }
            return static_cast<std::int32_t>(mid);
        }
    }
    return -1;
}

std::int32_t elementindex(ModelArrays& m, std::int32_t keepzero, std::int32_t number,
                          std::int16_t facet, std::int16_t& emptyfacet) {
    const std::int32_t slot = elementslot(m, keepzero, number, facet, emptyfacet);
    if (slot > 0 && static_cast<std::size_t>(slot) < m.elemstats.size()) {
        // One step only: a target's own target is not followed. The null element (0) and a miss
        // (-1) pass through unchanged.
        const std::int32_t target = m.elemstats[static_cast<std::size_t>(slot)].target;
        if (target >= 0) return target;
    }
    return slot;
}

void facetmeans(ModelArrays& m) {
    for (std::int16_t f = 1; f <= m.nfacets && static_cast<std::size_t>(f) < m.facetmeanmeasure.size(); ++f) {
        const auto fi = static_cast<std::size_t>(f);
        // Stays 0 for a facet that is not shown or has no element of status 1 or -1.
        m.facetmeanmeasure[fi] = 0.0f;
        if (at<std::int16_t>(m.labelwidth, f, 0) < 1) continue;
        float sum = 0.0f;
        std::int32_t count = 0;
        for (std::int64_t e = at(m.facetlow, f, 1); e <= at(m.facethigh, f, 0); ++e) {
            const std::int16_t status = at<std::int16_t>(m.elemstatus, e, 0);
            if (status != 1 && status != -1) continue;
            sum += at(m.elemmeasure, e, 0.0f);
            ++count;
        }
        if (count > 0) m.facetmeanmeasure[fi] = sum / static_cast<float>(count);
    }
}

void singletongroups(ModelArrays& m) {
    // The shortest of the three tables bounds the loops, which then index them directly.
    const std::size_t slots = std::min({m.elemstatus.size(), m.elemgroup.size(), m.elemsubsetflag.size()});
    // Anchored elements outside a positive group are cleared at once, in whichever facet they are.
    for (std::size_t e = 1; e < slots; ++e)
        if (m.elemstatus[e] == 1 && m.elemgroup[e] < 1) m.elemsubsetflag[e] = 0;
    for (std::int16_t f = 1; f <= m.nfacets; ++f) {
        if (at<std::int16_t>(m.facetmaxgroup, f, 0) <= 0) continue;
        const std::int64_t low = at(m.facetlow, f, 1), high = at(m.facethigh, f, 0);
        std::map<std::int16_t, std::int32_t> anchored;  // positive group -> anchored elements
        for (std::int64_t e = low; e <= high && static_cast<std::size_t>(e) < slots; ++e)
            if (m.elemstatus[static_cast<std::size_t>(e)] == 1 && m.elemgroup[static_cast<std::size_t>(e)] > 0)
                ++anchored[m.elemgroup[static_cast<std::size_t>(e)]];
        bool single = false;
        for (const auto& g : anchored) single = single || g.second == 1;
        if (!single) continue;
        // A second pass is needed because a group's count is known only after the whole facet is
        // read. A group with one anchored element has that element's flag cleared; a group with
        // two keeps both.
        for (std::int64_t e = low; e <= high && static_cast<std::size_t>(e) < slots; ++e) {
            const auto ei = static_cast<std::size_t>(e);
            if (m.elemstatus[ei] == 1 && m.elemgroup[ei] > 0 && anchored[m.elemgroup[ei]] == 1)
                m.elemsubsetflag[ei] = 0;
        }
    }
}

}  // namespace kelvor
