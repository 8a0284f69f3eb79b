/*
 * Turns a list of values into the text lines of a histogram. chartaxis picks whole-number ends and
 * a scale in characters per unit that keeps the axis within 80 characters; summarychart then
 * tallies the values by character position. Position p stands at string index p + 1 in the tally
 * rows, the axis line and the label line, so a changed offset must change in all three.
 */
#include "analysis/bias/summarychart.h"

#include <algorithm>
#include <cmath>

#include "analysis/core/boxcodes.h"
#include "analysis/report/fixedwidth.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

// A whole number as the chart writes it: a blank before a value that is not negative.
std::string axisnumber(double v) {
    const auto n = static_cast<long long>(v);
    return n < 0 ? std::to_string(n) : " " + std::to_string(n);
}

bool blankover(const std::string& line, std::size_t start, std::size_t length) {
    if (start + length > line.size()) return false;
    return std::all_of(line.begin() + static_cast<long>(start), line.begin() + static_cast<long>(start + length),
                       [](char c) { return c == ' '; });
}

}  // namespace

ChartAxis chartaxis(double low, double high) {
    ChartAxis x;
    x.highest = std::ceil(high);
    x.lowest = std::floor(low);
    double range = x.highest - x.lowest;
    // Values that are all the same whole number leave no range, so 3 and 3 give an axis from 2 to
    // 4.
    if (range == 0) {
        x.highest += 1;
        x.lowest -= 1;
        range = 2;
    }
    if ((std::fabs(x.highest) > 10 || std::fabs(x.lowest) > 10) && range > 10) {
        x.lowest = std::floor(x.lowest / 10) * 10;
        x.highest = std::ceil(x.highest / 10) * 10;
        range = x.highest - x.lowest;
    }
    const double n = std::trunc(std::fabs(range));
    if (n == 1) {
        x.scale = 80;
    } else if (n == 2) {
        x.scale = 40;
    } else {
        x.scale = 20;
        while (n * x.scale > 80) {
            x.scale /= 2;
            // Halving 5 would give 2.5, so 4 takes its place: a range of 20 goes through 20, 10
            // and 5 to 4 and fills 80 characters.
            if (x.scale == 2.5f) x.scale = 4;
        }
    }
    x.width = static_cast<int>(std::nearbyint(n * x.scale));
    return x;
}

std::vector<std::string> summarychart(const std::string& title, const std::vector<double>& values) {
    if (values.empty()) return {};
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const ChartAxis x = chartaxis(*low, *high);
    const int width = x.width;
    std::vector<long long> tally(static_cast<std::size_t>(width) + 1, 0);
    double sum = 0, squares = 0;
    for (double v : values) {
        sum += v;
        squares += v * v;
        // The clamp keeps the index inside tally, whose width + 1 slots cover both ends.
        const int p = std::clamp(roundlong(x.scale * (v - x.lowest)), 0, width);
        ++tally[static_cast<std::size_t>(p)];
    }
    std::vector<std::string> lines{title};

    const long long largest = *std::max_element(tally.begin(), tally.end());
    const int digits = static_cast<int>(std::to_string(largest).size());
    for (int j = 0; j < digits; ++j) {
        std::string row(static_cast<std::size_t>(width) + 2, ' ');
        for (int p = 0; p <= width; ++p) {
            const long long t = tally[static_cast<std::size_t>(p)];
            if (t <= 0) continue;
            std::string text = std::to_string(t);
            text.insert(0, static_cast<std::size_t>(digits) - text.size(), ' ');
            // Tallies read downwards, padded on the left: with a largest of 12, a 7 shows a blank
            // above the 7.
            row[static_cast<std::size_t>(p) + 1] = text[static_cast<std::size_t>(j)];
        }
        lines.push_back(row);
    }

    std::string axis = " " + std::string(1, boxcross) + std::string(static_cast<std::size_t>(std::max(width - 1, 0)), boxhorizontal) +
                       std::string(1, boxcross);
    std::string labels(static_cast<std::size_t>(width) + 10, ' ');
    const std::string lowtext = axisnumber(x.lowest), hightext = axisnumber(x.highest);
    labels.replace(0, lowtext.size(), lowtext);
    const std::size_t highstart = static_cast<std::size_t>(width) + 2 - hightext.size();
    labels.replace(highstart, hightext.size(), hightext);
    for (double v = x.lowest; v <= x.highest; v += 1) {
        const auto c = static_cast<long>(std::nearbyint(x.scale * (v - x.lowest) + 2));
        const std::string text = " " + std::to_string(static_cast<long long>(v)) + " ";
        const long start = c - static_cast<long>(text.size()) + 2;
        // The blanks around the text are tested too, so labels never touch; a unit whose label
        // does not fit gets no cross either.
        if (start > 2 && blankover(labels, static_cast<std::size_t>(start) - 1, text.size())) {
            labels.replace(static_cast<std::size_t>(start) - 1, text.size(), text);
            if (c >= 1 && static_cast<std::size_t>(c) <= axis.size()) axis[static_cast<std::size_t>(c) - 1] = boxcross;
        }
    }

    const double mean = sum / static_cast<double>(values.size());
    const double variance = squares / static_cast<double>(values.size()) - mean * mean;
    // Rounding can leave the variance of equal values just below zero.
    const double sd = variance > 0 ? std::sqrt(variance) : 0.0;
    const char marks[] = {'M', 'S', 'Q'};
    // Written from Q to M so that the mean wins a shared column. Values 1 and 3 give mean 2 and
    // S.D. 1 at scale 40: M at position 40, S at 0 and 80, while Q at -40 and 120 is left out.
    for (int k = 2; k >= 0; --k) {
        for (int sign : {-1, 1}) {
            const int p = roundlong(x.scale * (mean + sign * k * sd - x.lowest));
            if (p >= 0 && p <= width) axis[static_cast<std::size_t>(p) + 1] = marks[k];
        }
    }
    lines.push_back(axis);
    lines.push_back(labels);
    lines.push_back("");
    return lines;
}

}  // namespace kelvor
