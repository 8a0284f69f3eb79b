/*
 * Reads and bounds small numbers without shared state; textinteger reports its verdict through
 * errornumber, where a later check replaces an earlier one.
 */
#include "analysis/core/smallnumbers.h"

#include <cmath>
#include <limits>
#include <utility>

#include "common/numbertext.h"

namespace kelvor {

std::int16_t textinteger(const std::string& text, double limit, std::int16_t& errornumber) {
    errornumber = 0;
    float b = static_cast<float>(std::fabs(leadingnumber(text)));
    if (b == 0 && text.find('0') == std::string::npos) errornumber = 22;
    if (b > limit) {
        errornumber = 2;
        // Zero is whole, so the rounding check below leaves verdict 2 in place.
        b = 0;
    }
    // 2.5 becomes 2 and 3.5 becomes 4, both with verdict 28.
    double rounded = std::nearbyint(static_cast<double>(b));  // halves to even
    if (rounded > 32767) {
        // The limit let through a number no 16-bit value can hold.
        errornumber = 2;
        return 0;
    }
    if (static_cast<double>(b) != rounded) errornumber = 28;
    return static_cast<std::int16_t>(rounded);
}

float maxof(float a, float b) { return a > b ? a : b; }

// Any comparison with a NaN is false, so a NaN also ends as 1e-9.
double nonzerodouble(double value) { return value >= 1e-9 ? value : 1e-9; }

float nonzerosingle(float value) { return value >= 1e-9f ? value : 1e-9f; }

void swapsingle(float& a, float& b) { std::swap(a, b); }

}  // namespace kelvor
