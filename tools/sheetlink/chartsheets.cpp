#include "tools/sheetlink/chartsheets.h"

#include <cmath>

#include "common/textutil.h"
#include "tools/sheetlink/sheetlinkstate.h"
#include "tools/workbook/workbook.h"

namespace kelvor::sheetlink {

void namechartsheet(SheetlinkState& state, std::string& name) {
    for (char& c : name)
        if (std::string_view(":\\/?*[]").find(c) != std::string_view::npos) c = '.';
    std::string text = workbook::firstcharacters(trimblanks(name), workbook::maxsheetname) + " ";
    std::size_t first = text.find(' ');
    std::size_t second = text.find(' ', first + 1);
    text = text.substr(0, second == std::string::npos ? text.size() : second + 1);
    text = workbook::firstcharacters(trimblanks(text), workbook::maxsheetname);
    if (!text.empty()) state.book.renamesheet(state.chart, text);
}

namespace {

// Rounding to `digits` decimal places (negative: tens, hundreds), away from
// zero or toward zero, as the spreadsheet's ROUNDUP and ROUNDDOWN do.
double roundto(double x, int digits, bool away) {
    auto whole = [&](double v) { return away ? std::ceil(v) : std::floor(v); };
    double a = std::fabs(x);
    double r;
    if (digits >= 0) {
        double scale = std::pow(10.0, digits);
        r = whole(a * scale) / scale;
    } else {
        double scale = std::pow(10.0, -digits);
        r = whole(a / scale) * scale;
    }
    return x < 0 ? -r : r;
}

}  // namespace

void axisround(float& top, float& bottom) {
    if (!std::isfinite(top) || !std::isfinite(bottom)) return;
    float span = top - bottom;
    if (!std::isfinite(span)) return;
    if (!(span > 0)) span = 1;
    float logarithm = static_cast<float>(std::log10(static_cast<double>(span)));
    int p = static_cast<int>(std::floor(logarithm));
    int d = -p;
    double t = top, b = bottom;
    t = t > 0 ? roundto(t, d, true) : roundto(t, d, false);
    b = b > 0 ? roundto(b, d, false) : roundto(b, d, true);
    if (t == b) {
        // Equal values on a step: an axis of no width draws nothing, so it
        // takes one step each way.
        const double step = std::pow(10.0, p);
        t += step;
        b -= step;
    }
    top = static_cast<float>(t);
    bottom = static_cast<float>(b);
}

}  // namespace kelvor::sheetlink
