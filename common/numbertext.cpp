#include "common/numbertext.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace kelvor {

std::string numbertext(long long value) {
    std::string digits = std::to_string(value);
    return value < 0 ? digits : " " + digits;
}

namespace {

// Writes `value` rounded to `precision` significant digits, trailing zeros
// dropped. The fixed form is used unless the decimal exponent is below -4, at
// or above the precision, or the fixed form would need more than `precision`
// digits after the point (0.01234567 as a single is 1.234567E-02, while .0123
// stays fixed).
std::string formatted(double value, int precision) {
    if (std::isnan(value)) return " NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : " Inf";
    if (value == 0) return " 0";  // also -0: zero never shows a sign

    // to_chars is independent of the locale, unlike printf.
    char buffer[64];
    auto end =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, precision - 1)
            .ptr;
    std::string text(buffer, end);  // d.dddddde+XX
    std::size_t epos = text.find('e');
    int exponent = std::atoi(text.c_str() + epos + 1);
    std::string digits = text.substr(0, 1) + (epos > 2 ? text.substr(2, epos - 2) : "");
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int count = static_cast<int>(digits.size());

    std::string body;
    bool exponential = exponent < -4 || exponent >= precision || (exponent < 0 && -exponent - 1 + count > precision);
    if (exponential) {
        body = digits.substr(0, 1);
        if (count > 1) body += "." + digits.substr(1);
        int size = std::abs(exponent);
        body += exponent < 0 ? "E-" : "E+";
        if (size < 10) body += "0";
        body += std::to_string(size);
    } else if (exponent < 0) {
        body = "." + std::string(-exponent - 1, '0') + digits;
    } else if (count <= exponent + 1) {
        body = digits + std::string(exponent + 1 - count, '0');
    } else {
        body = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    }
    return (value < 0 ? "-" : " ") + body;
}

}  // namespace

std::string numbertext(float value) { return formatted(value, 7); }

std::string numbertext(double value) { return formatted(value, 15); }

double leadingnumber(const std::string& text, bool* found) {
    std::string number;
    bool digits = false, point = false, exponent = false, exponentsign = false;
    bool exponentdigits = false;
    for (char c : text) {
        if (c == ' ' || c == '\t') continue;
        if ((c == '+' || c == '-') && number.empty()) {
            number += c;
        } else if (c >= '0' && c <= '9') {
            number += c;
            if (exponent)
                exponentdigits = true;
            else
                digits = true;
        } else if (c == '.' && !point && !exponent) {
            number += c;
            point = true;
        } else if ((c == 'E' || c == 'e' || c == 'D' || c == 'd') && digits && !exponent) {
            number += 'E';
            exponent = true;
        } else if ((c == '+' || c == '-') && exponent && !exponentsign && !exponentdigits && number.back() == 'E') {
            number += c;
            exponentsign = true;
        } else {
            break;
        }
    }
    if (found != nullptr) *found = digits;
    if (!digits) return 0;
    // An exponent without digits does not count.
    if (exponent && !exponentdigits) {
        std::size_t e = number.find('E');
        number.erase(e);
    }
    // from_chars is independent of the locale; it takes no "+" sign.
    bool negative = number[0] == '-';
    std::size_t start = (number[0] == '-' || number[0] == '+') ? 1 : 0;
    double value = 0;
    auto result = std::from_chars(number.data() + start, number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large for a double: the largest one, so range checks refuse it;
        // too small: zero.
        value = number.find("E-") != std::string::npos ? 0 : std::numeric_limits<double>::max();
    }
    return negative ? -value : value;
}

namespace {

template <typename Number>
std::string shortestfixedof(Number value) {
    if (!std::isfinite(value)) return "";
    char text[400];  // the longest fixed form of a double is 326 characters
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return "";
    std::string shortest(text, result.ptr);
    return shortest == "-0" ? "0" : shortest;
}

}  // namespace

std::string shortestfixed(double value) { return shortestfixedof(value); }
std::string shortestfixed(float value) { return shortestfixedof(value); }

std::string fixedkeepingvalue(double value, int decimals) {
    if (!std::isfinite(value)) return "";
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (result.ec == std::errc()) {
        double back = 0;
        const auto read = std::from_chars(text, result.ptr, back);
        if (read.ec == std::errc() && read.ptr == result.ptr && back == value) {
            std::string number(text, result.ptr);
            if (number[0] == '-' && number.find_first_not_of("-0.") == std::string::npos) number.erase(0, 1);
            return number;
        }
    }
    return shortestfixed(value);
}

}  // namespace kelvor
