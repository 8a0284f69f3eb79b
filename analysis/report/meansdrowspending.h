#pragma once
// Placeholder for the Mean and S.D. rows until their writer joins this branch.
#include <cstdint>

namespace kelvor {
struct Analysis;
void meansdrows(Analysis& a, std::int16_t facet, std::int16_t group);
}  // namespace kelvor
