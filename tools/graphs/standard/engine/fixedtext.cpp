/*
 * Writes a number right-aligned in a fixed width: the magnitude is scaled and rounded to a whole
 * number, and the point is then set among its digits, so 1.25 with two decimals goes through 125.
 */
#include "tools/graphs/standard/engine/fixedtext.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kelvor::plotmill32 {

std::string fixedtext(float value, std::int32_t width, std::int32_t decimals) {
    const std::size_t d = static_cast<std::size_t>(std::abs(static_cast<long long>(decimals)));
    std::size_t w = static_cast<std::size_t>(std::abs(static_cast<long long>(width)));
    if (d >= 1 && w < d + 1) w = d + 1;
    float scaled = std::fabs(value);
    for (std::size_t i = 0; i < d; ++i) scaled = scaled * 10.0f;
    const double whole = std::floor(static_cast<double>(scaled) + 0.5);
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", whole);
    std::string s = digits;
    if (d > 0) {
        // Zeros fill the decimals only: 0.05 with two becomes .05.
        if (s.size() < d) s.insert(0, d - s.size(), '0');
        s.insert(s.size() - d, ".");
    }
    // A value that rounds to zero gets no minus sign.
    if (whole != 0 && value < 0) s.insert(0, "-");
    if (s.size() > w) {
        if (d == 0) s += ".";
        const std::size_t dot = s.find('.', w);
        // 1 when the cut takes decimals only, 2 when it falls just before the point, and one more
        // for each whole digit lost: 12345.5 in width 4 gives 3 and the text 12E3.
        const std::size_t p = (dot == std::string::npos ? 0 : dot - w + 1) + 1;
        s.resize(w);
        if (p >= 3 && w > 2) {
            // "E" and the count written over the text from its second-to-last
            // character, as far as the text reaches.
            const std::string mark = "E" + std::to_string(p);
            for (std::size_t i = 0; i < mark.size() && w - 2 + i < s.size(); ++i) s[w - 2 + i] = mark[i];
        } else if (p >= 3 && w > 0) {
            s.back() = '*';
        }
    }
    if (s.size() < w) s.insert(0, w - s.size(), ' ');
    return s;
}

}  // namespace kelvor::plotmill32
