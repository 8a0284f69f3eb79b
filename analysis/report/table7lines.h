#pragma once
// One line of a Table 7 listing per element, on the pictures of the column
// layout, feeding the statistics sets of the summary rows as it goes.
#include <cstdint>
#include <string>

namespace kelvor {

struct Analysis;

// Builds the line of element index `element` of `facet`, writes it unless
// `listing` is set (lines only computed), and accumulates its statistics:
// measured elements into both 13-column sets, extreme and one-datum elements
// into the set with extremes only, every element with observations into the
// score set. The element's record is read, never changed.
void elementline(Analysis& a, std::int32_t element, std::int32_t facet, bool listing);

// The status word of a status value: "Anchored", "Minimum", "Maximum",
// "Unmeasurable", "One datum", else "Unknown".
std::string statusword(std::int32_t status);

// A standardized fit cut toward zero to one decimal, in the value's own
// precision (1.96 gives 1.9, -1.96 gives -1.9).
float cutzstd(float value);
double cutzstd(double value);

}  // namespace kelvor
