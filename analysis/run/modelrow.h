#pragma once
// Copies between the current model-term row and the rating-scale instance
// table, whose entry instance x activepositions + p holds the instance's term
// at active position p.
#include <cstdint>
#include <span>

#include "analysis/state/arrays.h"

namespace kelvor {

// modelterms(p) = the instance's term at p, for p = activepositions down to 1
// (0 for an entry the table does not hold).
void modelrow(ModelArrays& a, std::int32_t instance);

// The instance's term at p = vector(p), for p = activepositions down to 1;
// the instance table grows when it is too short, keeping its values.
void modelrowstore(ModelArrays& a, std::span<const std::int32_t> vector, std::int32_t instance);

}  // namespace kelvor
