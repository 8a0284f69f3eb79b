#pragma once
// A float as right-aligned text with a fixed number of decimals (also known
// as fieldformat): rounded half up on the magnitude, no zero before the
// point, no minus sign on a value that rounds to zero; a number too wide for
// its field is cut, and when integer digits were dropped it ends in "E" and
// their count (or "*" in a field of two or less).
#include <cstdint>
#include <string>

namespace kelvor::plotmill32 {

std::string fixedtext(float value, std::int32_t width, std::int32_t decimals);

}  // namespace kelvor::plotmill32
