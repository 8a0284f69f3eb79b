#pragma once
// The list of unexpected responses that Table 4 prints: at most T4MAX
// observations with the largest standardized residuals in size, kept in
// order while a pass offers them one by one. Entries live in slots that never
// move; `unexpectedorder` ranks the slots, rank 1 the most unexpected.
// (Table 4 knows the per-slot arrays as unexpectedcat, unexpectedscore,
// unexpectedexp, unexpectedstres, unexpectedelems and unexpectedseq.)
#include <cstdint>
#include <vector>

namespace kelvor {

struct Analysis;

struct UnexpectedList {
    std::int32_t unexpectedcount = 0;  // entries; 0 empties the list
    std::int32_t capacity = 0;         // T4MAX at the first insertion into the empty list
    std::int32_t modelpositions = 0;   // element positions per entry, fixed with the capacity
    // Ranks 1..unexpectedcount hold slots 1..capacity; index 0 unused.
    std::vector<std::int32_t> unexpectedorder;
    // Per slot, from index 1.
    std::vector<std::int16_t> unexpecteddatum;     // the datum as stored
    std::vector<std::int16_t> unexpectedvalue;     // the observed value as reported
    std::vector<float> unexpectedexpected;         // the expected score, reported numbering
    std::vector<float> unexpectedresidual;         // the standardized residual, signed
    std::vector<std::int32_t> unexpectedelements;  // slot s, position p at (s - 1) x modelpositions + p
    std::vector<std::int32_t> unexpectedobservation;  // the observation's record number

    std::int64_t candidates = 0;   // observations offered since the run began
    float lastunexpected = 0;      // Unexpected= and T4MAX the list was last filled with
    std::int32_t lastt4max = 0;
};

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
// The current observation of the pass (datum, reported value, expected
// score, standardized residual, `currentelements`, record number).
void unexpectedinsert(Analysis& a);
// The fit pass's offer: counts the candidate, then inserts it.
void unexpectedcandidate(Analysis& a);

// The slot at rank r (1-based) and the element of a slot at position p.
inline std::int32_t unexpectedslot(const UnexpectedList& list, std::int32_t rank) {
    return list.unexpectedorder[static_cast<std::size_t>(rank)];
}
inline std::int32_t unexpectedelement(const UnexpectedList& list, std::int32_t slot, std::int32_t p) {
    return list.unexpectedelements[static_cast<std::size_t>(slot - 1) * static_cast<std::size_t>(list.modelpositions) +
                                   static_cast<std::size_t>(p)];
}

}  // namespace kelvor
