#pragma once
// Bias terms by their keys: a term's key is the mixed-radix number whose
// digits are the offsets of its elements within their facets, the first bias
// facet least significant. Terms are numbered in ascending key order.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/bias/biasstate.h"

namespace kelvor {

struct ModelArrays;

// Sets up the facet digits of the selection: slots and first element index
// per bias facet, and the facet list label. False when the number of element
// combinations does not fit a 64-bit key: the caller says so and stops.
bool biasfacetsetup(const ModelArrays& m, BiasState& b);

// The key of the current observation (its elements in `currentelements`),
// or nothing when it lacks an element of a bias facet or the target element.
std::optional<std::uint64_t> observationkey(const ModelArrays& m, const BiasState& b);

// Collects the distinct keys of a counting pass. Keys go into a sorted list
// by binary search; new ones wait in a batch that is merged in when it grows
// as large as the list, so no insertion shifts the whole list.
class BiasKeyCollector {
public:
    void insert(std::uint64_t key);
    // The distinct keys in ascending order.
    std::vector<std::uint64_t> finish();

private:
    void merge();
    std::vector<std::uint64_t> sorted_, pending_;
};

// The term number (1-based) of a key, 0 when the key is not in the list.
std::int32_t termnumber(const std::vector<std::uint64_t>& keys, std::uint64_t key);

// The element indexes of a term, first bias facet first (0 for a facet
// without element slots).
std::vector<std::int32_t> termelements(const BiasState& b, std::int32_t term);

// The element index of element number `number` in any of the bias facets;
// nothing when no bias facet has it.
std::optional<std::int32_t> biastargetindex(const ModelArrays& m, const std::vector<std::int16_t>& facets,
                                            std::int32_t number);

}  // namespace kelvor
