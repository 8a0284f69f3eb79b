/*
 * Makes short number texts by editing what numbertext returns, so the leading blank or minus sign
 * in front matters to the steps here. The variants with fixed decimals share decimalstext, which
 * places the point itself in a whole number of scaled digits.
 */
#include "analysis/report/numbertexts.h"

#include <cmath>

#include "analysis/report/fixedwidth.h"
#include "common/numbertext.h"
#include "common/textutil.h"

namespace kelvor {

std::string wholeoronedecimal(double value) {
    if (std::isfinite(value) && value == std::floor(value)) return ltrimblanks(numbertext(value));
    return onedecimal(value);
}

std::string onedecimal(double value) {
    double t = (value * 10 + 0.49999) * 0.1;
    std::string s = numbertext(t);
    if (s.find('E') != std::string::npos || !std::isfinite(t)) return ".0";
    std::size_t point = s.find('.');
    if (point == std::string::npos) return s;
    return s.substr(0, point + 2);
}

std::string decimalstext(float value, std::int16_t decimals) {
    int n = decimals < 0 ? 0 : decimals;
    double scaled = std::pow(10.0, n) * static_cast<double>(value);
    std::string s;
    // Written as negated comparisons so that a NaN, which fails both, also ends in question marks.
    if (!(std::fabs(value) <= 1000000) || !(std::fabs(scaled) <= 2147483647.0)) {
        // No room for the digits: question marks, at least as many as decimals.
        s = std::string(n > 3 ? n : 3, '?');
    } else {
        // The report's rounding, so that a file holds the value the report prints.
        const double digits = roundedmagnitude(value, n);
        // A negative value that rounds to zero loses its minus: -0.001 with 2 decimals gives
        // ".00".
        s = (value < 0 && digits != 0 ? "-" : " ") + ltrimblanks(numbertext(static_cast<long long>(digits)));
        // Zeros go in after the sign until n digits follow it: 0.05 gives " 5", then " 05", then
        // ".05".
        if (n >= static_cast<int>(s.size())) s.insert(1, std::string(n + 1 - s.size(), '0'));
    }
    s.insert(s.size() - n, ".");
    return ltrimblanks(s);
}

std::string twodecimals(float value) { return decimalstext(value, 2); }

std::string fourdecimals(float value) { return decimalstext(value, 4); }

std::string plainnumber(float value) {
    std::string s = numbertext(value);
    if (s.find("E-") != std::string::npos) {
        float shifted = value < 0 ? value - 1.0f : value + 1.0f;
        s = numbertext(shifted);
        // Position 1 follows the blank or minus, so the added 1 is turned back into 0 for both
        // signs.
        if (s.size() > 1 && s[1] == '1') s[1] = '0';
    }
    return ltrimblanks(s);
}

}  // namespace kelvor
