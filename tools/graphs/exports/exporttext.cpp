/*
 * Turns numbers, point grids and titles into the TAB-separated texts for the clipboard and for R.
 * The clipboard text shortens each number by its size, while R's data file uses five fixed
 * decimals and marks gaps as NA. Digits come from std::to_chars, which ignores the locale, so the
 * decimal point is the same on every system.
 */
#include "tools/graphs/exports/exporttext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kelvor::graphs {

namespace {

constexpr const char* kCrLf = "\r\n";

std::string fixed(double v, int decimals) {
    // The largest double has 309 digits before the point, so sign, point and the few decimals
    // asked for here still fit.
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    return std::string(buffer, r.ptr);
}

std::string trimmedfixed(double v, int decimals) {
    std::string text = fixed(v, decimals);
    // Zeros are stripped only behind a point; otherwise 1000000 would shrink to 1.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

std::string exponent(double v) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 6);
    const std::string text(buffer, r.ptr);
    const std::size_t e = text.find('e');
    const char sign = text[e + 1];
    // to_chars pads the exponent to two digits; reading it as a number turns e+06 into e+6.
    const int power = std::atoi(text.c_str() + e + 2);
    return text.substr(0, e + 1) + sign + std::to_string(power);
}

bool onlywhite(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    });
}

std::string oneline(const std::string& title) {
    std::string line = title;
    for (char& c : line)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    return line.empty() ? " " : line;
}

}  // namespace

std::string generalnumber(double value) {
    // NaN and infinities become 0 here, whereas rdatafile writes them as NA.
    if (value == 0 || !std::isfinite(value)) return "0";
    const double size = std::fabs(value);
    std::string text;
    if (size >= 0.00001 && size < 1) {
        text = trimmedfixed(size, 7);
    } else if (size >= 1 && size <= 1'000'000) {
        // Digits before the point: 1234.5678 has 4, leaving 3 decimals and the text 1234.568.
        const int before = int(std::floor(std::log10(size))) + 1;
        text = trimmedfixed(size, std::max(7 - before, 0));
    } else {
        text = exponent(size);
    }
    return value < 0 && text != "0" ? "-" + text : text;
}

std::string datatext(const PointGrid& grid, const std::vector<std::string>& names) {
    const std::int64_t columns = grid.columns(), rows = grid.rows();
    std::string out;
    std::string line;
    // Only full column pairs count, so five columns give at most two headings.
    for (std::int64_t k = 1; 2 * k <= columns && k <= std::int64_t(names.size()); ++k) {
        const std::string& name = names[std::size_t(k - 1)];
        line += "Measure\t" + (onlywhite(name) ? std::to_string(k) : name) + "\t";
    }
    if (!line.empty()) line.pop_back();
    out += line + kCrLf;
    for (std::int64_t r = 1; r <= rows; ++r) {
        line.clear();
        for (std::int64_t c = 1; c <= columns; ++c) {
            double v = 0;
            if (grid.cell(c, r, v)) line += generalnumber(v);
            line += "\t";
        }
        // Removes just the last separator; an empty last cell still keeps the TAB in front of it.
        if (!line.empty()) line.pop_back();
        out += line + kCrLf;
    }
    return out;
}

std::string rdatafile(const PointGrid& grid) {
    const std::int64_t columns = grid.columns(), rows = grid.rows();
    std::string out = "x1";
    // The row number occupies x1, so grid column c is named x(c+1) in R.
    for (std::int64_t c = 2; c <= columns + 1; ++c) out += "\tx" + std::to_string(c);
    out += kCrLf;
    for (std::int64_t r = 1; r <= rows; ++r) {
        out += std::to_string(r);
        for (std::int64_t c = 1; c <= columns; ++c) {
            double v = 0;
            out += "\t" + (grid.cell(c, r, v) && std::isfinite(v) ? fixed(v, 5) : std::string("NA"));
        }
        out += kCrLf;
    }
    return out;
}

std::string rtitlesfile(const std::string& title, const std::string& xtitle, const std::string& ytitle) {
    // R reads the first line as the heading, so the plot title is titles[1,1] and the closing
    // blank is titles[4,1].
    return std::string("Titles") + kCrLf + oneline(title) + kCrLf + oneline(xtitle) + kCrLf + oneline(ytitle) + kCrLf +
           " " + kCrLf;
}

}  // namespace kelvor::graphs
