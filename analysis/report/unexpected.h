#pragma once
// The list of unexpected responses that Table 4 prints: at most T4MAX
// observations with the largest standardized residuals in size, kept in
// order while a pass offers them one by one. Entries live in slots that never
// move; `unexpectedorder` ranks the slots, rank 1 the most unexpected. The
// list itself is the run's state (`UnexpectedList`); this is how a pass fills
// it and how Table 4 reads it.
#include <cstdint>
#include <vector>

#include "analysis/state/unexpectedstate.h"

namespace kelvor {

struct ModelArrays;
struct Observation;

// One observation offered to the list.
struct UnexpectedEntry {
    std::int16_t datum = 0;
    std::int16_t value = 0;
    float expected = 0;
    float residual = 0;  // standardized residual
    std::int32_t observation = 0;
    const std::int32_t* elements = nullptr;  // positions 1..positions at elements[1..]
    std::int32_t positions = 0;
};

// Inserts `entry` by the size of its standardized residual. An empty list
// takes `t4max` (below 0 counts as 0) as its capacity and `entry.positions`
// as its positions per entry. Storage grows with the entries, never beyond
// them, whatever the capacity.
void unexpectedinsert(UnexpectedList& list, const UnexpectedEntry& entry, std::int32_t t4max);
// The observation a pass is at as an entry: its datum, reported value,
// expected score and standardized residual, the elements of
// `currentelements` and its record number.
UnexpectedEntry currententry(const Observation& o, std::int64_t record, const ModelArrays& m);
// The fit pass's offer: counts the candidate, then inserts it.
void unexpectedcandidate(UnexpectedList& list, const UnexpectedEntry& entry, std::int32_t t4max);

}  // namespace kelvor
