/*
 * Packs the elements an observation has in the chosen facets into one integer key, and unpacks it
 * again. The set-up gives each facet a lowest element and a slot count, which act as the digits'
 * offsets and bases; encoding and decoding both depend on them, so they must stay unchanged while
 * keys are in use. The collector reduces the keys to a sorted distinct list, and a key's position
 * in it, counted from 1, is the term number.
 */
#include "analysis/bias/biaskeys.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "analysis/core/headingtexts.h"
#include "analysis/state/arrays.h"
#include "common/tablecells.h"

namespace kelvor {

bool biasfacetsetup(const ModelArrays& m, BiasState& b) {
    const std::vector<std::int16_t>& facets = b.selection.facets;
    b.slots.assign(facets.size(), 0);
    b.low.assign(facets.size(), 0);
    b.facetlabel.clear();
    std::uint64_t combinations = 1;
    bool fits = true;
    for (std::size_t i = 0; i < facets.size(); ++i) {
        const std::int16_t f = facets[i];
        const std::int32_t low = cell(m.facetlow, f);
        const std::int32_t high = cell(m.facethigh, f);
        b.low[i] = low;
        // A facet without a valid element range gets 0 slots. It is left out of the product below,
        // and observationkey then rejects every observation, since no offset is below 0 slots.
        b.slots[i] = high >= low && low > 0 ? high - low + 1 : 0;
        // After an overflow the product is meaningless, but fits never returns to true, so later
        // facets cannot hide it.
        if (b.slots[i] > 0 &&
            __builtin_mul_overflow(combinations, static_cast<std::uint64_t>(b.slots[i]), &combinations))
            fits = false;
        if (i > 0) b.facetlabel += ", ";
        b.facetlabel += std::to_string(f) + ". " + cell(m.facetlabel, f);
    }
    return fits;
}

std::optional<std::uint64_t> observationkey(const ModelArrays& m, const BiasState& b) {
    const BiasSelection& s = b.selection;
    const auto positions = static_cast<std::int32_t>(std::min(m.currentelements.size(), m.activefacet.size())) - 1;
    std::uint64_t key = 0;
    bool found = false;
    // Goes from the last facet to the first, so the first varies fastest. With slots 3 and 4, lows
    // 1 and 4 and elements 2 and 6, the offsets are 1 and 2 and the key is 2 * 3 + 1 = 7.
    for (std::size_t i = s.facets.size(); i-- > 0;) {
        const std::int16_t f = s.facets[i];
        std::int32_t element = 0;
        // The highest matching position with a nonzero element wins; a zero there lets the search
        // go on downwards.
        for (std::int32_t p = positions; p >= 1 && element == 0; --p)
            if (m.activefacet[static_cast<std::size_t>(p)] == f)
                element = m.currentelements[static_cast<std::size_t>(p)];
        const std::int32_t offset = element - b.low[i];
        if (element == 0 || offset < 0 || offset >= b.slots[i]) return std::nullopt;
        // No overflow: the set-up checked the product of all slots.
        key = key * static_cast<std::uint64_t>(b.slots[i]) + static_cast<std::uint64_t>(offset);
        if (element == s.biastarget) found = true;
    }
    // A target above 0 must be one of the observation's own elements in the chosen facets.
    if (s.targetunmatched || (s.biastarget > 0 && !found)) return std::nullopt;
    return key;
}

void BiasKeyCollector::insert(std::uint64_t key) {
    if (std::binary_search(sorted_.begin(), sorted_.end(), key)) return;
    pending_.push_back(key);
    // The limit grows with the sorted list, so 5000 sorted keys wait for 5000 pending ones; this
    // keeps repeated merging cheap. Pending keys may hold duplicates until then.
    if (pending_.size() >= std::max<std::size_t>(1000, sorted_.size())) merge();
}

void BiasKeyCollector::merge() {
    std::sort(pending_.begin(), pending_.end());
    pending_.erase(std::unique(pending_.begin(), pending_.end()), pending_.end());
    std::vector<std::uint64_t> merged;
    merged.reserve(sorted_.size() + pending_.size());
    std::set_union(sorted_.begin(), sorted_.end(), pending_.begin(), pending_.end(), std::back_inserter(merged));
    sorted_ = std::move(merged);
    pending_.clear();
}

std::vector<std::uint64_t> BiasKeyCollector::finish() {
    merge();
    // Moves the list out, so the collector is spent after this call.
    return std::move(sorted_);
}

std::int32_t termnumber(const std::vector<std::uint64_t>& keys, std::uint64_t key) {
    const auto it = std::lower_bound(keys.begin(), keys.end(), key);
    if (it == keys.end() || *it != key) return 0;
    return static_cast<std::int32_t>(it - keys.begin()) + 1;
}

std::vector<std::int32_t> termelements(const BiasState& b, std::int32_t term) {
    std::vector<std::int32_t> elements(b.slots.size(), 0);
    if (term < 1 || static_cast<std::size_t>(term) > b.keys.size()) return elements;
    std::uint64_t key = b.keys[static_cast<std::size_t>(term) - 1];
    for (std::size_t i = 0; i < b.slots.size(); ++i) {
        // Skipping an empty facet leaves its element at 0 and avoids a division by zero. Otherwise
        // this undoes the encoding: key 7 with slots 3 and 4 gives offsets 1 and 2.
        if (b.slots[i] <= 0) continue;
        const auto s = static_cast<std::uint64_t>(b.slots[i]);
        elements[i] = b.low[i] + static_cast<std::int32_t>(key % s);
        key /= s;
    }
    return elements;
}

// Turns an element's number into its index in the element arrays. The first match in the order of
// `facets` is taken, and elements with status 0 are passed over.
std::optional<std::int32_t> biastargetindex(const ModelArrays& m, const std::vector<std::int16_t>& facets,
                                            std::int32_t number) {
    for (std::int16_t f : facets) {
        const std::int32_t low = cell(m.facetlow, f), high = cell(m.facethigh, f);
        for (std::int32_t e = std::max(low, 1); e <= high; ++e)
            if (cell(m.elemstatus, e) != 0 && elementnumber(m, e) == number) return e;
    }
    return std::nullopt;
}

}  // namespace kelvor
