#pragma once
// Table 4's list of unexpected responses, kept while the run goes on.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvor {

struct UnexpectedList {
    std::int32_t unexpectedcount = 0;  // entries; 0 empties the list
    std::int32_t capacity = 0;         // T4MAX at the first insertion into the empty list
    std::int32_t modelpositions = 0;   // element positions per entry, fixed with the capacity
    // Ranks 1..unexpectedcount hold slots 1..capacity; index 0 unused.
    std::vector<std::int32_t> unexpectedorder;
    // Per slot, from index 1.
    std::vector<std::int16_t> unexpecteddatum;        // the datum as stored
    std::vector<std::int16_t> unexpectedvalue;        // the observed value as reported
    std::vector<float> unexpectedexpected;            // the expected score, reported numbering
    std::vector<float> unexpectedresidual;            // the standardized residual, signed
    std::vector<std::int32_t> unexpectedelements;     // slot s, position p at (s - 1) x modelpositions + p
    std::vector<std::int32_t> unexpectedobservation;  // the observation's record number

    std::int64_t candidates = 0;  // observations offered since the run began
    float lastunexpected = 0;     // Unexpected= and T4MAX the list was last filled with
    std::int32_t lastt4max = 0;
};

// The slot at rank r (1-based) and the element of a slot at position p.
inline std::int32_t unexpectedslot(const UnexpectedList& list, std::int32_t rank) {
    return list.unexpectedorder[static_cast<std::size_t>(rank)];
}

inline std::int32_t unexpectedelement(const UnexpectedList& list, std::int32_t slot, std::int32_t p) {
    return list.unexpectedelements[static_cast<std::size_t>(slot - 1) * static_cast<std::size_t>(list.modelpositions) +
                                   static_cast<std::size_t>(p)];
}

}  // namespace kelvor
