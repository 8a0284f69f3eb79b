#pragma once
// The subset table that the connection check builds.
#include <cstdint>
#include <vector>

namespace kelvor {

inline constexpr std::int32_t kMostSubsets = 16383;

struct SubsetTable {
    // subsetlinks (subsetparent): per subset 1..upper bound, 0 free, -1 a
    // root, k > 0 merged into subset k (always a lower number). Entry 0 unused.
    std::vector<std::int16_t> subsetlinks = std::vector<std::int16_t>(1, 0);
    std::int16_t nsubsets = 0;
    std::int32_t unassigned = 0;               // unassignedpoints: observations left without a subset
    std::int16_t subsetchanged = 0;            // -1 a join changed something, -2 a consolidation did
    std::vector<std::int32_t> subsetrenumber;  // per subset number, its consecutive number
    std::vector<std::int32_t> tallywork;       // a join's counts per subset, all 0 between joins

    std::int32_t upperbound() const { return static_cast<std::int32_t>(subsetlinks.size()) - 1; }
};

}  // namespace kelvor
