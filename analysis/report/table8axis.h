#pragma once
// The measure axis of the Table 8 charts and of the curve data file: ends
// rounded outward to a round step, so many character columns (or points) per
// step. Pure routines.
#include <cstdint>
#include <string>

namespace kelvor {

struct ScaleAxis {
    std::int32_t lo = -1, hi = 1;  // ends, multiples of step
    std::int32_t step = 1;
    std::int32_t n = 2;      // axis intervals, at least 1
    std::int32_t c = 1;      // columns (or points) per interval, at least 1
    std::int32_t width = 2;  // n x c
    float plotunit = 1;      // measure units per column
};

// A step of 6 to 10 becomes 10; above 10 it is rounded up to 1, 2, ... 5
// times a power of ten, or the next power of ten (11 gives 20, 51 gives 100).
std::int32_t roundstep(std::int32_t step);

// The axis for the measures `low` and `high` (user units) over `columns`
// columns: the ends rounded outward to whole numbers (equal ends widened by
// 1 each way), the step chosen so that a label fits between ticks, the ends
// moved to multiples of it. The ends are held to 32 bits; n and c are never 0.
ScaleAxis scaleaxis(float low, float high, std::int32_t columns);

// The labels of the ticks written into `line`: lo + i x step as text and
// ".0", its "." at position first + i x c (1-based; moved right when the
// label would not fit before it or would cover the first `keep` characters,
// a caption such as "Measr:"), each only when it starts after the end of
// the label before. The line is widened as needed, then cut to `length`.
void axislabels(std::string& line, const ScaleAxis& axis, std::int32_t first, std::size_t length, std::size_t keep = 0);

}  // namespace kelvor
