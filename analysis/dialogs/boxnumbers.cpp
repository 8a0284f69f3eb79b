/*
 * Turns box text into finite numbers and back into short text, rounding and limiting whole values.
 */
#include "analysis/dialogs/boxnumbers.h"

#include <cmath>

#include "common/numbertext.h"
#include "common/textutil.h"

namespace kelvor {

double boxnumber(const std::string& text) {
    const double v = leadingnumber(text);
    return std::isfinite(v) ? v : 0.0;
}

double roundeven(double value) {
    if (!std::isfinite(value)) return 0;
    double whole = std::floor(value);
    const double part = value - whole;
    // 2.5 stays 2 and 3.5 becomes 4; the floor also makes -2.5 become -2.
    if (part > 0.5 || (part == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
    return whole;
}

std::int32_t boxwhole(double value, std::int32_t lowest, std::int32_t highest) {
    const double r = roundeven(value);
    // The limits are compared as doubles because converting an out-of-range value is undefined.
    if (r < lowest) return lowest;
    if (r > highest) return highest;
    return static_cast<std::int32_t>(r);
}

std::string shorttext(double value) {
    if (value == 0) value = 0;  // no "-0"
    return ltrimblanks(numbertext(value));
}

}  // namespace kelvor
