#include "tools/graphs/enhanced/engine/axes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/handover/numbers.h"

namespace kelvor::plotmill64 {

namespace {

struct TypeTitles {
    const char* caption;
    const char* title;
};

constexpr std::array<TypeTitles, kGraphTypes> kTypeTitles = {{
    {"Category Probability Curves", "Category Probability"},
    {"Expected Score ICC", "Score on Item"},
    {"Cumulative Probability Plot", "Cumulative Probability"},
    {"Item Information Function", "Information"},
    {"Category Information Function", "Category Information"},
    {"Conditional Probability Plot", "Conditional Probability"},
    {"Cumulative Probabilities and Thurstone Thresholds Plot", "Cumulative Probabilities"},
    {"Item Empirical Randomness Plot", "Mean-square (Logarithmic)"},
    {"Test Characteristic Curve", "Expected Score on Test"},
    {"Test Information Function", "Information"},
    {"Test Randomness Distribution", "Mean-square (Logarithmic)"},
    {"Item Model/Empirical/Information Curves", "Score on Item"},
    {"Uniform and Non-uniform DIF Curves", "Score on Item"},
}};

// Whole-unit ends far beyond any measure a file carries, so that the integer
// sums below never overflow whatever the header says.
constexpr std::int64_t kWholeLimit = 1'000'000'000'000'000;

std::int64_t held(std::int64_t v) { return std::clamp(v, -kWholeLimit, kWholeLimit); }

// Rounded down or up to a whole number, cut toward zero first.
std::int64_t floorwhole(double v) {
    std::int64_t i = held(graphs::wholepart(v));
    return double(i) > v ? i - 1 : i;
}
std::int64_t ceilwhole(double v) {
    std::int64_t i = held(graphs::wholepart(v));
    return double(i) < v ? i + 1 : i;
}

std::int64_t digits(std::int64_t v) { return static_cast<std::int64_t>(std::to_string(v).size()); }

// The largest multiple of u not above v, and the smallest not below it.
std::int64_t multiplebelow(std::int64_t v, std::int64_t u) {
    std::int64_t m = (v / u) * u;
    return m > v ? m - u : m;
}
std::int64_t multipleabove(std::int64_t v, std::int64_t u) {
    std::int64_t m = (v / u) * u;
    return m < v ? m + u : m;
}

void fixedrange(AxisScales& axes, std::int64_t type, double low, double high, std::int64_t divisions) {
    YTemplate& y = axes.yhold[std::size_t(type)];
    y.ylowvalue = low;
    y.yhighvalue = high;
    y.ydivisions = divisions;
    showwholeyrange(axes, type);
}

}  // namespace

void graphtypetable(AxisScales& axes, DisplayState& s) {
    s.currentitem = 1;
    axes.yhold = {};
    for (std::size_t t = 1; t <= kGraphTypes; ++t) {
        axes.yhold[t].ycaption = kTypeTitles[t - 1].caption;
        axes.yhold[t].ytitle = kTypeTitles[t - 1].title;
    }
}

void showwholeyrange(AxisScales& axes, std::int64_t type) {
    if (type < 0 || type > kGraphTypes) return;
    YTemplate& y = axes.yhold[std::size_t(type)];
    y.ylowshown = y.ylowvalue;
    y.yhighshown = y.yhighvalue;
}

double axisdivisions(double span) { return std::min(std::floor(span), 10.0); }

std::int64_t tickunit(std::int64_t t0) {
    if (t0 <= 5) return t0;
    if (t0 <= 10) return 10;
    std::int64_t power = 1;  // 10^k, k the number of digits less one
    while (t0 / power >= 10) power *= 10;
    const std::int64_t lead = t0 / power;
    if (t0 > 5 * power) return 10 * power;
    if (t0 == lead * power) return t0;
    return (lead + 1) * power;
}

void axisscales(AxisScales& axes, const GraphData& g) {
    // The whole-number relative range; the reader made it symmetric.
    std::int64_t rlowI = floorwhole(g.rlowvalueRel);
    std::int64_t rhighI = ceilwhole(g.rhighvalueRel);
    const std::int64_t wide = 20, unit = 10;
    const std::int64_t d = rhighI - rlowI;
    if (d > wide) {
        const std::int64_t q = d / unit;
        if (q * unit != d) {
            const std::int64_t t = (q + 1) * unit;
            rlowI = graphs::wholepart(double(rlowI) - double(t - d) / 2.0);
            rhighI = rlowI + t;
        }
    }
    if (rlowI < 0 && 0 < rhighI) {
        if (-rlowI > rhighI)
            rhighI = -rlowI;
        else
            rlowI = -rhighI;
    }
    axes.rlowI = rlowI;
    axes.rhighI = rhighI;

    // The grid: the range with a margin, in whole tick units of about six
    // label widths, about 200 intervals with every tick on a grid point.
    const double userscale = std::fabs(g.userscale);
    const std::int64_t margin = held(graphs::wholepart((userscale + 0.1) * 2.0));
    std::int64_t high = rhighI + margin;
    std::int64_t low = rlowI - margin;
    const std::int64_t labelwidth = std::max<std::int64_t>({digits(high), digits(low), 3}) + 3;
    const std::int64_t t0 = (high - low + labelwidth - 1) / labelwidth;
    const std::int64_t u = std::max<std::int64_t>(tickunit(t0), 1);
    low = multiplebelow(low, u);
    high = multipleabove(high, u);
    const std::int64_t n = std::max<std::int64_t>((high - low + u - 1) / u, 1);
    axes.gridsteps = (200 / n) * n;
    if (axes.gridsteps < 1) axes.gridsteps = n;
    high = low + n * u;
    axes.lowvalu = low;
    axes.highvalued = high;
    axes.colunits = double(high - low) / double(axes.gridsteps);

    // The relative x axis: the grid is its full range, the data range shown.
    const double v = axisdivisions(double(rhighI - rlowI));
    XTemplate& rel = axes.xhold[1];
    rel = {};
    rel.xlowvalue = double(low);
    rel.xhighvalue = double(high);
    rel.xlowshown = double(rlowI);
    rel.xhighshown = double(rhighI);
    rel.xdivisions = graphs::wholepart(v);
    rel.xbinwidth = double(rhighI - rlowI) / v;

    // The y axes that do not depend on the item.
    for (std::int64_t type : {1, 3, 6, 7}) fixedrange(axes, type, 0, 1, 10);
    const double randomtop = std::ceil(g.maxrinfo);
    fixedrange(axes, 8, 0, randomtop, graphs::wholepart(randomtop));

    axes.dlow = g.rlowvalueAbs;
    axes.dhigh = g.rhighvalueAbs;
    const std::int64_t points = g.testpoints.rows();
    if (points >= 2) {
        const double a = g.testpoints(1, 2), b = g.testpoints(points, 2);
        const double ylow = std::floor(std::min(a, b)), yhigh = std::ceil(std::max(a, b));
        fixedrange(axes, 9, ylow, yhigh, graphs::wholepart(axisdivisions(yhigh - ylow)));
        const double infotop = std::ceil(g.maxtinfo);
        fixedrange(axes, 10, 0, infotop, graphs::wholepart(axisdivisions(infotop)));
        const double testrandomtop = std::ceil(g.trmaxrinfo);
        fixedrange(axes, 11, 0, testrandomtop, graphs::wholepart(testrandomtop));
        axes.dlow = std::min(axes.dlow, g.testpoints(1, 1));
        axes.dhigh = std::max(axes.dhigh, g.testpoints(points, 1));
    }

    // Every item's curves must fit on the absolute axis: the relative grid
    // moved by the lowest and the highest item measure, in axis units.
    double m1 = 0, m2 = 0;
    bool any = false;
    for (std::int64_t i = 0; i <= g.dlogit.bound(); ++i) {
        const double m = g.dlogit[i];
        if (m == 0 || !std::isfinite(m)) continue;
        m1 = any ? std::min(m1, m) : m;
        m2 = any ? std::max(m2, m) : m;
        any = true;
    }
    const double lo = rel.xlowvalue + userscale * m1, hi = rel.xhighvalue + userscale * m2;
    if (std::isfinite(lo)) axes.dlow = std::min(axes.dlow, lo);
    if (std::isfinite(hi)) axes.dhigh = std::max(axes.dhigh, hi);

    XTemplate& abs = axes.xhold[2];
    abs = {};
    abs.xlowvalue = std::floor(axes.dlow);
    abs.xhighvalue = std::ceil(axes.dhigh);
    abs.xlowshown = abs.xlowvalue;
    abs.xhighshown = abs.xhighvalue;
    const double w = axisdivisions(abs.xhighshown - abs.xlowshown);
    abs.xdivisions = graphs::wholepart(w);
    abs.xbinwidth = (abs.xhighshown - abs.xlowshown) / w;
}

}  // namespace kelvor::plotmill64
