/*
 * Turns numbers into column text of a set width and rounds values to integers. fixeddouble does
 * the work for the other fixed-width routines: it scales and rounds the magnitude to a whole
 * number, writes its digits, puts the point and sign back, then pads on the left or cuts.
 */
#include "analysis/report/fixedwidth.h"

#include <cmath>
#include <cstdlib>

#include "common/numbertext.h"

namespace kelvor {

namespace {

std::string withoutblank(std::string text) {
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    return text;
}

// The plain digits of a whole number x >= 0, also beyond 1E15 where its
// number text turns to E notation.
std::string plaindigits(double x) {
    std::string s = withoutblank(numbertext(x));
    std::size_t e = s.find('E');
    if (e == std::string::npos) return s;
    int n = std::atoi(s.c_str() + e + 1);
    // For 1.5E+16, sixteen zeros are added to "1.5", the point is removed, and the first 16 + 1 =
    // 17 digits are kept: 15 followed by fifteen zeros.
    s = s.substr(0, e) + std::string(n, '0');
    std::size_t point = s.find('.');
    if (point != std::string::npos) {
        s.erase(point, 1);
        s = s.substr(0, n + point);  // n + (1-based position of ".") - 1
    }
    return s;
}

}  // namespace

std::string fixeddouble(double value, int width, int decimals) {
    int d = std::abs(decimals);
    int w = std::abs(width);
    // Decimals need their own places and the point, so the result can be wider than asked: width 2
    // with 2 decimals becomes 3.
    if (w < d + 1 && d > 0) w = d + 1;
    if (w == 0) return {};

    const double x = roundedmagnitude(value, d);
    // Nothing that is not a number reaches a table: mark the column as overflowed.
    if (!std::isfinite(x)) return std::string(w - 1, ' ') + "*";

    std::string s = plaindigits(x);
    if (d > 0) {
        // Zeros fill the decimal places: 0.05 with 2 decimals is "5", then "05", then ".05".
        if (static_cast<int>(s.size()) < d) s = std::string(d - s.size(), '0') + s;
        s.insert(s.size() - d, ".");
    }
    if (x != 0 && value < 0) s = "-" + s;

    if (static_cast<int>(s.size()) > w) {
        // The added point marks where the whole digits end, so the search below also works without
        // decimals.
        if (d == 0) s += ".";
        std::size_t point = s.find('.', w);
        // k stays 1 when the point lies within the kept part, and the decimals are then cut
        // without rounding again. For "123456." in 3 columns the point is at 6, so k = 6 - 3 + 2 =
        // 5.
        int k = point == std::string::npos ? 1 : static_cast<int>(point - w) + 2;
        s = s.substr(0, w);
        if (k > 2) {
            if (w > 2) {
                std::string mark = "E" + withoutblank(numbertext(k));
                s = s.substr(0, w - 2) + mark.substr(0, 2);
            } else {
                // No room for "E" and a digit after a leading one: 1234 in 2 columns is "1*".
                s[w - 1] = '*';
            }
        }
        return s;
    }
    return std::string(w - s.size(), ' ') + s;
}

double roundedmagnitude(double value, int decimals) {
    double x = std::fabs(value);
    for (int i = 0; i < std::abs(decimals); ++i) x *= 10;
    // Scaling a huge value can overflow to infinity, which is handed back as it is for the caller
    // to test.
    return std::isfinite(x) ? std::floor(x + 0.5) : x;
}

std::string fixedsingle(float value, int width, int decimals) {
    return fixeddouble(static_cast<double>(value), width, decimals);
}

std::string fixedinteger(std::int16_t value, int width, int decimals) {
    return fixeddouble(static_cast<double>(value), width, decimals);
}

std::int16_t roundinteger(float value) {
    if (std::isnan(value)) return 0;
    float sum = 0;
    if (value > 0)
        sum = value + 0.5f;
    else if (value < 0)
        sum = value - 0.5f;
    // Limits are applied before the cast, because converting a float outside the target's range is
    // undefined.
    if (sum > 32760) return 32760;
    if (sum < -32760) return -32760;
    return static_cast<std::int16_t>(std::trunc(sum));
}

std::int32_t roundlong(double value) {
    if (std::isnan(value)) return 0;
    double sum = 0;
    if (value > 0)
        sum = value + 0.5;
    else if (value < 0)
        sum = value - 0.5;
    sum = std::trunc(sum);
    // Held to the 32-bit range rather than failing on overflow.
    if (sum > 2147483647.0) return 2147483647;
    // The lowest value is written as a difference because 2147483648 does not fit a 32-bit int.
    if (sum < -2147483648.0) return -2147483647 - 1;
    return static_cast<std::int32_t>(sum);
}

}  // namespace kelvor
