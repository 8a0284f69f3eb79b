/*
 * Turns a range of measures into a chart axis and writes its tick labels. The range is first
 * rounded to whole numbers, its span gives a round step, and the ends then move outward to
 * multiples of that step. The label writer relies on the resulting low end, step, interval count
 * and column spacing. Sums run in 64 bits and are narrowed at the end.
 */
#include "analysis/report/table8axis.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kelvor {

namespace {

constexpr double kEndLimit = 1.0e9;  // axis ends stay well inside 32 bits

// Clamped before the cast, because converting an out-of-range double to an integer is undefined.
std::int32_t heldend(double x) {
    if (!std::isfinite(x)) return 0;
    return static_cast<std::int32_t>(std::clamp(x, -kEndLimit, kEndLimit));
}

std::int64_t floordiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    // Division truncates toward zero, so -3 / 2 gives -1 and is lowered to -2.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

std::string labeltext(std::int64_t value) { return std::to_string(value) + ".0"; }

}  // namespace

std::int32_t roundstep(std::int32_t step) {
    if (step <= 5) return step;
    if (step <= 10) return 10;
    const std::string t = std::to_string(step);
    const std::size_t d = t.size();
    const std::string zeros(d - 1, '0');
    std::int64_t power = 1;
    for (std::size_t i = 1; i < d; ++i) power *= 10;
    std::int64_t result = 0;
    // Both texts have the same length, so comparing characters compares the numbers.
    if (t > "5" + zeros)
        result = power * 10;
    else if (t.substr(1) == zeros)
        result = step;
    else
        result = (t[0] - '0' + 1) * power;
    return static_cast<std::int32_t>(std::min<std::int64_t>(result, 2000000000));
}

ScaleAxis scaleaxis(float low, float high, std::int32_t columns) {
    std::int64_t lo = heldend(std::floor(static_cast<double>(low)));
    std::int64_t hi = heldend(std::ceil(static_cast<double>(high)));
    if (hi < lo) std::swap(lo, hi);
    if (hi == lo) {
        hi += 1;
        lo -= 1;
    }
    const std::int64_t w =
        std::max<std::int64_t>(
            static_cast<std::int64_t>(std::max(std::to_string(hi).size(), std::to_string(lo).size())), 3) +
        3;
    // For -2.3 to 7.1 the ends are -3 and 8, w is 6 and the step 2; the ends become -4 and 8, with
    // 6 intervals.
    std::int64_t s = std::max<std::int64_t>((w + (hi - lo) - 1) / w, 1);
    s = roundstep(static_cast<std::int32_t>(std::min<std::int64_t>(s, 2000000000)));
    lo = floordiv(lo, s) * s;
    hi = -floordiv(-hi, s) * s;
    ScaleAxis axis;
    axis.step = static_cast<std::int32_t>(s);
    axis.n = static_cast<std::int32_t>(std::max<std::int64_t>((hi - lo) / s, 1));
    // Rounded down, so 80 columns over 6 intervals give 13 each and a width of 78.
    axis.c = std::max<std::int32_t>(columns / axis.n, 1);
    axis.width = axis.n * axis.c;
    hi = lo + static_cast<std::int64_t>(axis.n) * s;
    axis.lo = static_cast<std::int32_t>(lo);
    axis.hi = static_cast<std::int32_t>(hi);
    axis.plotunit = static_cast<float>(static_cast<double>(hi - lo) / axis.width);
    return axis;
}

void axislabels(std::string& line, const ScaleAxis& axis, std::int32_t first, std::size_t length, std::size_t keep) {
    std::int64_t lastzero = 0;  // position of the "0" of the label last written
    for (std::int32_t i = 0; i <= axis.n; ++i) {
        const std::string label =
            labeltext(static_cast<std::int64_t>(axis.lo) + static_cast<std::int64_t>(i) * axis.step);
        const std::string digits = label.substr(0, label.size() - 2);
        std::int64_t p = first + static_cast<std::int64_t>(i) * axis.c;
        const auto len = static_cast<std::int64_t>(digits.size());
        const auto kept = static_cast<std::int64_t>(keep);
        // Moves the label to start just after the kept characters, or at position 1 when none are
        // kept.
        if (p - len <= kept) p = kept + len + 1;
        const std::int64_t start = p - len;
        if (start <= lastzero) continue;
        const std::size_t end = static_cast<std::size_t>(p + 1);
        if (line.size() < end) line.resize(end, ' ');
        // Overwrites as many characters as it writes, so later text does not shift.
        line.replace(static_cast<std::size_t>(start - 1), label.size(), label);
        lastzero = p + 1;
    }
    if (line.size() > length) line.resize(length);
}

}  // namespace kelvor
