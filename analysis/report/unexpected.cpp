#include "analysis/report/unexpected.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "analysis/kernel/observation.h"
#include "analysis/state/arrays.h"

namespace kelvor {

namespace {

// The middle rank of a bisection: the nearest whole number, halves to the even one.
std::int64_t middlerank(std::int64_t low, std::int64_t high) {
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(low + high) / 2.0));
}

// Makes room for slot s in every per-slot array. The arrays grow with the
// entries rather than being sized for T4MAX at once, so a huge T4MAX costs
// nothing until that many observations are unexpected.
void holdslot(UnexpectedList& list, std::int32_t slot) {
    const auto need = static_cast<std::size_t>(slot) + 1;
    if (list.unexpecteddatum.size() < need) {
        list.unexpecteddatum.resize(need, 0);
        list.unexpectedvalue.resize(need, 0);
        list.unexpectedexpected.resize(need, 0.0f);
        list.unexpectedresidual.resize(need, 0.0f);
        list.unexpectedobservation.resize(need, 0);
        list.unexpectedelements.resize(
            static_cast<std::size_t>(slot) * static_cast<std::size_t>(list.modelpositions) + 1, 0);
    }
}

void startlist(UnexpectedList& list, std::int32_t t4max, std::int32_t positions) {
    list.unexpectedcount = 0;
    list.capacity = std::max<std::int32_t>(t4max, 0);
    list.modelpositions = std::max<std::int32_t>(positions, 0);
    list.unexpectedorder.assign(1, 0);
    list.unexpecteddatum.assign(1, 0);
    list.unexpectedvalue.assign(1, 0);
    list.unexpectedexpected.assign(1, 0.0f);
    list.unexpectedresidual.assign(1, 0.0f);
    list.unexpectedobservation.assign(1, 0);
    list.unexpectedelements.assign(1, 0);
}

}  // namespace

void unexpectedinsert(UnexpectedList& list, const UnexpectedEntry& entry, std::int32_t t4max) {
    if (list.unexpectedcount <= 0) startlist(list, t4max, entry.positions);
    // A residual that is not a number has no size to rank by.
    if (std::isnan(entry.residual)) return;
    const float size = std::fabs(entry.residual);

    const std::int64_t count = list.unexpectedcount;
    std::int64_t low = 1;
    std::int64_t high = count;
    while (high >= low) {
        const std::int64_t middle = middlerank(low, high);
        const float v =
            list.unexpectedresidual[static_cast<std::size_t>(list.unexpectedorder[static_cast<std::size_t>(middle)])];
        const float held = std::fabs(v);
        if (held < size) {
            high = middle - 1;
        } else if (held > size) {
            low = middle + 1;
        } else if (size > v) {
            // Equal size, stored residual negative: the newcomer goes before it.
            if (high == low) break;
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    const std::int64_t rank = low;
    if (rank > list.capacity) return;

    std::vector<std::int32_t>& order = list.unexpectedorder;
    std::int32_t slot = 0;
    if (rank > count) {
        list.unexpectedcount += 1;
        slot = list.unexpectedcount;
        order.push_back(0);
    } else if (rank == list.capacity) {
        slot = order[static_cast<std::size_t>(rank)];  // the last entry is dropped
    } else if (count == list.capacity) {
        slot = order[static_cast<std::size_t>(count)];  // the last entry is dropped
        std::copy_backward(order.begin() + rank, order.begin() + count, order.begin() + count + 1);
    } else {
        list.unexpectedcount += 1;
        slot = list.unexpectedcount;
        order.push_back(0);
        std::copy_backward(order.begin() + rank, order.begin() + count + 1, order.begin() + count + 2);
    }
    order[static_cast<std::size_t>(rank)] = slot;

    holdslot(list, slot);
    const auto s = static_cast<std::size_t>(slot);
    const auto mp = static_cast<std::size_t>(list.modelpositions);
    for (std::int32_t p = list.modelpositions; p >= 1; --p) {
        std::int64_t e = 0;
        if (entry.elements != nullptr && p <= entry.positions) e = std::llabs(entry.elements[p]);
        list.unexpectedelements[(s - 1) * mp + static_cast<std::size_t>(p)] =
            static_cast<std::int32_t>(std::min<std::int64_t>(e, std::numeric_limits<std::int32_t>::max()));
    }
    list.unexpecteddatum[s] = entry.datum;
    list.unexpectedvalue[s] = entry.value;
    list.unexpectedexpected[s] = entry.expected;
    list.unexpectedresidual[s] = entry.residual;
    list.unexpectedobservation[s] = entry.observation;
}

UnexpectedEntry currententry(const Observation& o, std::int64_t record, const ModelArrays& m) {
    const std::vector<std::int32_t>& elements = m.currentelements;
    std::int32_t positions = m.activepositions;
    if (elements.empty())
        positions = 0;
    else if (static_cast<std::size_t>(positions) >= elements.size())
        positions = static_cast<std::int32_t>(elements.size()) - 1;
    UnexpectedEntry entry;
    entry.datum = o.obsdatum;
    entry.value = o.reportcategory;
    entry.expected = o.expectedscore;
    entry.residual = o.stdresidual;
    // Record numbers are kept as 32-bit numbers; a later one is held to the largest.
    entry.observation =
        static_cast<std::int32_t>(std::min<std::int64_t>(record, std::numeric_limits<std::int32_t>::max()));
    entry.elements = elements.empty() ? nullptr : elements.data();
    entry.positions = std::max<std::int32_t>(positions, 0);
    return entry;
}

void unexpectedcandidate(UnexpectedList& list, const UnexpectedEntry& entry, std::int32_t t4max) {
    list.candidates += 1;
    unexpectedinsert(list, entry, t4max);
}

}  // namespace kelvor
