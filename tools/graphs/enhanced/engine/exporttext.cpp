#include "tools/graphs/enhanced/engine/exporttext.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "tools/graphs/enhanced/engine/charttables.h"
#include "tools/graphs/enhanced/engine/strings.h"

namespace kelvor::plotmill64 {

namespace {

std::string fixed(double v, int decimals) {
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    std::string text(buffer, r.ptr);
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
    const int power = std::atoi(text.c_str() + e + 2);
    return text.substr(0, e + 1) + sign + std::to_string(power);
}

}  // namespace

std::string generalnumber(double value) {
    if (value == 0 || !std::isfinite(value)) return "0";
    const double size = std::fabs(value);
    std::string text;
    if (size >= 0.00001 && size < 1) {
        text = fixed(size, 7);
    } else if (size >= 1 && size <= 1'000'000) {
        const int before = int(std::floor(std::log10(size))) + 1;
        text = fixed(size, std::max(7 - before, 0));
    } else {
        text = exponent(size);
    }
    return value < 0 && text != "0" ? "-" + text : text;
}

std::string datatext(const ChartTables& chart) {
    const PointTable& t = chart.dataXY;
    const std::int64_t columns = t.columns(), rows = t.rows();
    std::string out;
    std::string line;
    for (std::int64_t k = 1; 2 * k <= columns && k < std::int64_t(chart.mbsline.size()); ++k) {
        const std::string& name = chart.mbsline[std::size_t(k)].mbscurvenames;
        line += "Measure\t" + (trimwhite(name).empty() ? std::to_string(k) : name) + "\t";
    }
    if (!line.empty()) line.pop_back();
    out += line + "\r\n";
    for (std::int64_t r = 1; r <= rows; ++r) {
        line.clear();
        for (std::int64_t c = 1; c <= columns; ++c) {
            const double v = t(c, r);
            if (!novalue(v)) line += generalnumber(v);
            line += "\t";
        }
        if (!line.empty()) line.pop_back();
        out += line + "\r\n";
    }
    return out;
}

}  // namespace kelvor::plotmill64
