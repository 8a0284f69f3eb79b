/*
 * Writes a float with the fewest digits that read back as the same value, then places the point by
 * the decimal exponent or uses E notation.
 */
#include "analysis/spec/plainsingletext.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kelvor {

namespace {
constexpr int kDigits = 7;

// Mantissa digits (without the point) and decimal exponent of the shortest
// text that reads back as `value`.
void shortest(float value, std::string& digits, int& exponent) {
    char buffer[32];
    // The "%e" format prints one digit before the point, hence precision - 1. For 0.1f the first
    // try, "1e-01", already reads back equal and ends the loop; at 7 digits it ends in any case.
    for (int precision = 1; precision <= kDigits; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
        if (static_cast<float>(std::strtod(buffer, nullptr)) == value || precision == kDigits) break;
    }
    std::string text = buffer;  // d.ddde±xx
    std::size_t e = text.find('e');
    exponent = std::atoi(text.c_str() + e + 1);
    digits.clear();
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] >= '0' && text[i] <= '9') digits += text[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}
}  // namespace

std::string plainsingletext(float value) {
    if (!std::isfinite(value)) return value != value ? " NaN" : (value < 0 ? "-Inf" : " Inf");
    std::string sign = value < 0 ? "-" : " ";
    // Negative zero also ends here, so it is written without a sign.
    if (value == 0) return " 0";
    std::string digits;
    int exponent = 0;
    shortest(std::fabs(value), digits, exponent);
    const int n = static_cast<int>(digits.size());
    std::string body;
    if (exponent < -4 || exponent >= kDigits) {
        body = digits.substr(0, 1);
        if (n > 1) body += "." + digits.substr(1);
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        body += e;
    } else if (exponent < 0) {
        // For 0.05 the digits are "5" and the exponent is -2, which gives one zero and ".05".
        body = "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (n <= exponent + 1) {
        // Zeros fill a whole number: 1200 has digits "12" and exponent 3, so two are added.
        body = digits + std::string(static_cast<std::size_t>(exponent + 1 - n), '0');
    } else {
        // For 12.5 the digits "125" with exponent 1 are split after the second.
        body = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
               digits.substr(static_cast<std::size_t>(exponent) + 1);
    }
    return sign + body;
}

}  // namespace kelvor
