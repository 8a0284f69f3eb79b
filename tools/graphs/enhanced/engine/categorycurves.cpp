// The empirical category and option curves of graph type 1: in each bin, the
// share of the bin's observations that fell into each category or option.
#include <algorithm>
#include <cmath>

#include "tools/graphs/enhanced/engine/charttables.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/empirical.h"
#include "tools/graphs/enhanced/engine/graphdata.h"

namespace kelvor::plotmill64 {

namespace {

// One curve: its row of the count and measure tables and the column of the
// chart its x values go to.
struct ShareCurve {
    std::int64_t row;
    std::int64_t xycolumn;
};

// Bins the pairs of every curve together and writes each curve's shares.
// The pairs are taken in increasing measure across the curves, so a pair
// lands in the bin that holds its measure (`catempbuild`).
void fillshares(ChartTables& chart, const std::vector<ShareCurve>& curves, const Grid<double>& counts,
                const Grid<double>& measures, const EmpiricalInputs& in) {
    if (curves.size() < 2) return;
    const double shift = itemshift(in);
    BinFrame f = binframe(in, in.s.xabsolutebutton != 0);
    f.margin = 0;  // shares are held inside the y range exactly

    struct Pair {
        double x, count;
        std::size_t curve;
    };
    std::vector<Pair> pairs;
    for (std::size_t k = 0; k < curves.size(); ++k)
        for (std::int64_t p = 1; p <= counts.columns(); ++p) {
            const double x = measures(curves[k].row, p), count = counts(curves[k].row, p);
            if (count > 0 && std::isfinite(count) && std::isfinite(x)) pairs.push_back({x, count, k});
        }
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.x < b.x; });

    const std::int64_t rowlimit = chart.xyplotrowcount;
    Binning bins(f, rowlimit, curves.size());
    std::vector<double> sums(curves.size(), 0.0);
    for (const Pair& p : pairs) {
        sums[p.curve] = p.count;
        bins.add(p.x, p.count, sums);
        sums[p.curve] = 0;
    }
    const std::vector<BinSums> rows = bins.finish();
    for (std::size_t k = 0; k < curves.size(); ++k) {
        Series shares;
        for (const BinSums& b : rows) shares.push_back({b.meanx(), heldin(b.sums[k] / b.count, f.ylow, f.yhigh)});
        writeseries(chart, shares, rowlimit, curves[k].xycolumn, shift, in);
    }
}

}  // namespace

void fillcategoryshares(ChartTables& chart, std::int64_t firstcolumn, const EmpiricalInputs& in) {
    const GraphData& g = in.g;
    const std::int64_t item = in.s.currentitem;
    // Category rows run through the whole test, item by item.
    std::int64_t catlow = 1;
    for (std::int64_t i = 1; i < item; ++i) catlow += std::max<std::int64_t>(g.topcategories[i], 0) + 1;
    std::vector<ShareCurve> curves;
    for (std::int64_t k = 0; k <= g.topcategories[item]; ++k) curves.push_back({catlow + k, firstcolumn + 2 * k});
    fillshares(chart, curves, g.empcatcnt, g.empcatmeas, in);
}

void filloptionshares(ChartTables& chart, std::int64_t firstcolumn, const EmpiricalInputs& in) {
    const GraphData& g = in.g;
    const std::int64_t first = (in.s.currentitem - 1) * g.categs;
    std::vector<ShareCurve> curves;
    for (std::int64_t m = 1; m <= g.categs; ++m) {
        const std::int64_t row = g.alloptref[first + m];
        if (row > 0) curves.push_back({row, firstcolumn + 2 * (m - 1)});
    }
    fillshares(chart, curves, g.empoptcnt, g.empoptmeas, in);
}

}  // namespace kelvor::plotmill64
