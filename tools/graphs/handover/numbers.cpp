/*
 * Turns the text of a line into doubles and whole numbers, and checks counts and header values
 * against limits. linevalue gathers the characters of a number itself and has from_chars convert
 * them, so the locale plays no part; commavalues applies it to the line and again after the first
 * and second comma. Numbers out of range are clamped instead of refused, and the beyond flag
 * reports an overflow.
 */
#include "tools/graphs/handover/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace kelvor::graphs {

double linevalue(std::string_view line, bool* beyond) {
    if (beyond != nullptr) *beyond = false;
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
    std::string number;
    // Digits before the point that are not leading zeros: with the exponent
    // they tell an overflow from an underflow.
    long long magnitude = 0;
    bool digits = false, point = false, nonzero = false;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            if (c != '0') nonzero = true;
            // Leading zeros are not counted: 123.4 ends with magnitude 3, and 0.001 with -2.
            if (!point && nonzero) ++magnitude;
            if (point && !nonzero) --magnitude;
            number += c;
        } else if (c == '.' && !point) {
            point = true;
            number += c;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    long long exponent = 0;
    if (i < line.size() && (line[i] == 'E' || line[i] == 'e')) {
        std::size_t k = i + 1;
        bool expnegative = false;
        if (k < line.size() && (line[k] == '+' || line[k] == '-')) expnegative = line[k++] == '-';
        // An exponent needs at least one digit; without it the letter is ignored, so "5e+" reads
        // as 5.
        if (k < line.size() && line[k] >= '0' && line[k] <= '9') {
            std::string exp;
            while (k < line.size() && line[k] >= '0' && line[k] <= '9') exp += line[k++];
            number += (expnegative ? "e-" : "e") + exp;
            // More than 9 digits of exponent: far beyond either end.
            exponent = exp.size() > 9 ? 1000000000LL : std::stoll(exp);
            if (expnegative) exponent = -exponent;
        }
    }
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars gives the same error for too large and too small, so the estimated size
        // decides: 1e400 gives 1 + 400, an overflow, and 1e-400 gives 1 - 400, which becomes 0.
        if (nonzero && magnitude + exponent > 0) {
            if (beyond != nullptr) *beyond = true;
            value = std::numeric_limits<double>::max();
        } else {
            value = 0;
        }
    }
    return negative ? -value : value;
}

std::int64_t wholepart(double value) {
    if (std::isnan(value)) return 0;
    constexpr double top = 9223372036854775807.0;  // 2^63: the first value beyond Int64
    // Casting a double outside the Int64 range is undefined, so both ends are handled before the
    // cast.
    if (value >= top) return std::numeric_limits<std::int64_t>::max();
    if (value <= -top) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

CommaValues commavalues(std::string_view line, bool* beyond) {
    CommaValues v;
    bool over = false, b = false;
    v.first = linevalue(line, &b);
    // Each linevalue call resets b, so over keeps an overflow found in an earlier value.
    over = over || b;
    const std::size_t first = line.find(',');
    if (first != std::string_view::npos) {
        v.hassecond = true;
        v.second = linevalue(line.substr(first + 1), &b);
        over = over || b;
        const std::size_t second = line.find(',', first + 1);
        if (second != std::string_view::npos) {
            v.hasthird = true;
            v.third = linevalue(line.substr(second + 1), &b);
            over = over || b;
        }
    }
    if (beyond != nullptr) *beyond = over;
    return v;
}

bool countfits(std::int64_t count, std::size_t available) {
    // The sign is tested first, because the cast would turn -1 into a huge count.
    return count >= 0 && static_cast<std::uint64_t>(count) <= available;
}

bool headerfits(double value) { return std::isfinite(value) && std::fabs(value) <= kLargestHeaderValue; }

}  // namespace kelvor::graphs
