// The empirical curves computed into the chart model: the observed-mean ICC
// and its confidence lines, the category and option shares, and the
// randomness of an item or of the test. Each series is pooled on the bin grid
// of `setupbins`, written through `fitsmoothingspline`, and the rows after its last
// point are made missing, so a shorter curve leaves nothing of a longer one.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/graphs/model/empiricalbins.h"
#include "tools/graphs/standard/engine/axiscontrols.h"
#include "tools/graphs/standard/engine/empirical.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/replot.h"

namespace kelvor::plotmill32 {

namespace {

using graphmodel::BinOverflow;
using Bins = graphmodel::Binning<float>;
using Rows = std::vector<graphmodel::BinSums<float>>;
using Series = std::vector<graphmodel::BinPoint<float>>;

// One fine bin of the file: its measure, count and observed score total.
struct Observed {
    float x = 0, count = 0, score = 0;
};

// The x shift of the current item's curves on the absolute axis, in axis
// units.
float itemshift(const GraphState& s, std::int32_t item) {
    if (s.xabsolutebutton == 0) return 0;
    const auto shift = static_cast<float>(std::fabs(static_cast<double>(s.userscale)) * s.dlogit[item]);
    return std::isfinite(shift) ? shift : 0.0f;
}

// How an empirical series shows before the replot gives it its looks: the
// line by `emplines`; unsmoothed points get markers by `emplines` and the
// join button, smoothed curves neither.
void pointswitches(GraphState& s, std::int32_t column) {
    CurveStyle& style = s.chart.style(column);
    style.line = s.emplines == 0 || s.emplines == 1;
    style.markers = s.RHO == 0 && (s.emplines == 0 || s.emplines == 2);
    s.controls.JoinButtonVisible = s.RHO == 0;
}

// The series into chart columns `column` and `column` + 1, then the rest of
// the grid's rows missing in both.
void writeseries(GraphState& s, const Series& points, std::int32_t column, float xshift) {
    const std::int32_t R = s.chart.rows();
    const std::int32_t written = fitsmoothingspline(s, points, R, column, xshift);
    for (std::int32_t row = written + 1; row <= R; ++row) {
        chartsetdataXY(s.chart, row, column, 0, 1);
        chartsetdataXY(s.chart, row, column + 1, 0, 1);
    }
}

// The whole sample's fine bins of `item`.
std::vector<Observed> wholesample(const GraphState& s, std::int32_t item) {
    std::vector<Observed> points;
    for (std::int64_t b = 1; b <= s.binmeasures.rows(); ++b)
        if (s.bincounts(b, item) > 0)
            points.push_back({s.binmeasures(b, item), s.bincounts(b, item), s.binscores(b, item)});
    return points;
}

// The fine bins of `item` in DIF class `d`.
std::vector<Observed> difclass(const GraphState& s, std::int32_t item, std::int32_t d) {
    std::vector<Observed> points;
    for (std::int32_t r = s.bdplace(item, d, 0); r <= s.bdplace(item, d, 1) && r >= 1; ++r)
        points.push_back({s.bdmeas[r], static_cast<float>(s.bdcount[r]), static_cast<float>(s.bdscore[r])});
    return points;
}

// One empirical ICC into the pair ending at `paircolumn`, and with `bands`
// its confidence lines into the pairs from `blowcolumn` on. A bin beyond the
// grid's rows is left out.
void icccurve(GraphState& s, const EmpiricalFrame& f, const std::vector<Observed>& points, float shift,
              std::int32_t paircolumn, bool bands) {
    const std::int32_t expected = s.igraphlow[typeindex(GraphType::expectedscore)];
    const std::int32_t variance = s.igraphlow[typeindex(GraphType::iteminformation)];
    Bins bins(f.firstedge, s.binwidth, s.chart.rows(), 2, BinOverflow::drop);
    for (const Observed& p : points) {
        const auto x = static_cast<float>(static_cast<double>(shift) + p.x);
        if (!std::isfinite(x) || !std::isfinite(p.count)) continue;
        // The model variance of the bin's observations where they lie.
        const float v =
            bands && p.count > 0
                ? static_cast<float>(static_cast<double>(p.count) * s.igraphdata(bisearch(s, x, 1), variance))
                : 0.0f;
        const float sums[] = {p.score, v};
        bins.add(x, p.count, sums);
    }
    const auto low = static_cast<float>(f.ylow), high = static_cast<float>(f.yhigh), m = f.margin;
    Series means, upper, lower;
    for (const graphmodel::BinSums<float>& b : bins.finish()) {
        const float xm = b.meanx();
        const auto mean = static_cast<float>(static_cast<double>(b.sums[0]) / b.count);
        means.push_back({xm, graphmodel::heldin<float>(mean, low + m, high - m)});
        if (!bands) continue;
        const float centre = s.igraphdata(bisearch(s, xm, 1), expected);
        const float half = graphmodel::confidencehalfwidth(b.sums[1], b.count);
        upper.push_back({xm, graphmodel::heldin<float>(centre + half, low + 1.5f * m, high - 0.5f * m)});
        lower.push_back({xm, graphmodel::heldin<float>(centre - half, low + 0.5f * m, high - 1.5f * m)});
    }
    const std::int32_t column = paircolumn - 1;
    s.firstseries = s.lastseries = column;
    pointswitches(s, column);
    writeseries(s, means, column, 0);
    if (!bands) return;
    writeseries(s, upper, s.blowcolumn, 0);
    writeseries(s, lower, s.blowcolumn + 2, 0);
}

// The shares of rows `lowrow`..`highrow` of the count and measure tables,
// one curve a row from `emplowcolumn` on. The points of all rows are pooled
// in increasing measure, so each lands in the bin that holds it; once the
// grid's rows are all bins the last takes every point left.
void catempbuild(GraphState& s, std::int32_t fromslider, std::int32_t lowrow, std::int32_t highrow,
                 const Grid<float>& counts, const Grid<float>& measures, float xshift) {
    const EmpiricalFrame f = setupbins(s, fromslider);
    if (highrow <= lowrow) return;
    const auto n = static_cast<std::size_t>(highrow - lowrow);

    struct Pair {
        float x, count;
        std::size_t row;
    };
    std::vector<Pair> pairs;
    for (std::size_t k = 0; k <= n; ++k) {
        const std::int32_t row = lowrow + static_cast<std::int32_t>(k);
        for (std::int64_t c = 1; c <= counts.columns(); ++c) {
            const float w = counts(row, c), x = measures(row, c);
            if (w > 0 && std::isfinite(w) && std::isfinite(x)) pairs.push_back({x, w, k});
        }
    }
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.x < b.x; });
    Bins bins(f.firstedge, s.binwidth, s.chart.rows(), n + 1, BinOverflow::mergeIntoLast);
    std::vector<float> sums(n + 1, 0.0f);
    for (const Pair& p : pairs) {
        sums[p.row] = p.count;
        bins.add(p.x, p.count, sums);
        sums[p.row] = 0;
    }
    const Rows rows = bins.finish();

    const auto low = static_cast<float>(f.ylow + f.margin), high = static_cast<float>(f.yhigh - f.margin);
    s.firstseries = s.emplowcolumn;
    s.lastseries = s.emplowcolumn + 2 * static_cast<std::int32_t>(n) + 1;
    for (std::size_t k = 0; k <= n; ++k) {
        Series shares;
        for (const graphmodel::BinSums<float>& b : rows)
            shares.push_back({b.meanx(), graphmodel::heldin<float>(
                                             static_cast<float>(static_cast<double>(b.sums[k]) / b.count), low, high)});
        const std::int32_t column = s.emplowcolumn + 2 * static_cast<std::int32_t>(k);
        pointswitches(s, column);
        writeseries(s, shares, column, xshift);
    }
}

}  // namespace

void computeempirical(EngineHost& host, GraphState& s, std::int32_t fromslider) {
    trapped(host, s, [&] {
        if (s.ytype > kGraphTypes) return;
        const EmpiricalFrame f = setupbins(s, fromslider);
        const std::int32_t item = s.currentitem;
        if (s.ytype < typenumber(GraphType::multipleitems)) {
            icccurve(s, f, wholesample(s, item), itemshift(s, item), s.emphighcolumn, s.bands);
            return;
        }
        s.zones = s.bands = false;
        s.emplowcolumn = 1;
        std::int32_t pair = 2;
        s.emphighcolumn = pair;
        if (s.graphtype() == GraphType::multipleitems) {
            for (const std::int32_t marked : s.multiccempirical) {
                const float shift = marked <= s.dlogit.bound() && s.xabsolutebutton == 1 ? itemshift(s, marked) : 0.0f;
                s.emphighcolumn = pair;
                icccurve(s, f, wholesample(s, marked), shift, pair, false);
                pair += 2;
            }
            return;
        }
        const float shift = itemshift(s, item);
        for (std::int32_t d = 1; d <= s.difnumber + 1; ++d) {
            if (!s.difcurveselect[d]) continue;
            s.emphighcolumn = pair;
            icccurve(s, f, d <= s.difnumber ? difclass(s, item, d) : wholesample(s, item), shift, pair, false);
            pair += 2;
        }
    });
}

void categoryshares(EngineHost& host, GraphState& s, std::int32_t fromslider) {
    trapped(host, s, [&] {
        const std::int32_t item = s.currentitem;
        std::int32_t catlow = 1;
        for (std::int32_t i = 1; i < item; ++i) catlow += std::max(s.topcategories[i], 0) + 1;
        catempbuild(s, fromslider, catlow, catlow + s.topcategories[item], s.empcatcnt, s.empcatmeas,
                    itemshift(s, item));
    });
}

void optionshares(EngineHost& host, GraphState& s, std::int32_t fromslider) {
    trapped(host, s, [&] {
        const std::int32_t item = s.currentitem;
        // The option rows of one item are consecutive: the first and the last
        // that has points span them.
        std::int32_t first = -1, last = -2;
        for (std::int32_t i = (item - 1) * s.categs + 1; i <= item * s.categs; ++i) {
            const std::int32_t row = s.alloptref[i];
            if (row <= 0) continue;
            if (first == -1) first = row;
            last = row;
        }
        catempbuild(s, fromslider, first, last, s.empoptcnt, s.empoptmeas, itemshift(s, item));
    });
}

void computefitcurves(EngineHost& host, GraphState& s, std::int32_t fromslider) {
    trapped(host, s, [&] {
        const bool test = s.graphtype() == GraphType::testrandomness;
        const std::int32_t item = s.currentitem;
        const auto B = static_cast<std::int32_t>(
            std::max<std::int64_t>(test ? s.randomnessmeasures.bound() : s.binmeasures.rows(), 0));
        s.chart.setrows(std::max(B, 2));
        s.chart.setcolumns(6);
        const EmpiricalFrame f = setupbins(s, fromslider);
        // The test's curves stand on the absolute axis as they are.
        const float shift = test ? 0.0f : itemshift(s, item);
        Bins bins(f.firstedge, s.binwidth, s.chart.rows(), 3, BinOverflow::drop);
        for (std::int32_t i = 1; i <= B; ++i) {
            if (test) {
                const float sums[] = {s.randomnessfirst[i], s.randomnesssecond[i], s.randomnessthird[i]};
                bins.add(static_cast<float>(static_cast<double>(shift) + s.randomnessmeasures[i]),
                         s.randomnesscounts[i], sums);
            } else {
                const float sums[] = {s.binrandomfirst(i, item), s.binrandomsecond(i, item), s.binrandomthird(i, item)};
                bins.add(static_cast<float>(static_cast<double>(shift) + s.binmeasures(i, item)), s.bincounts(i, item),
                         sums);
            }
        }
        Series outfit, infit;
        for (const graphmodel::BinSums<float>& b : bins.finish()) {
            outfit.push_back({b.meanx(), graphmodel::outfitmeansquare(b)});
            infit.push_back({b.meanx(), graphmodel::infitvarianceratio(b)});
        }
        s.firstseries = s.emplowcolumn;
        s.lastseries = s.emplowcolumn + 3;
        pointswitches(s, s.emplowcolumn);
        writeseries(s, outfit, s.emplowcolumn, 0);
        pointswitches(s, s.emplowcolumn + 2);
        writeseries(s, infit, s.emplowcolumn + 2, 0);
    });
}

void recomputeempirical(EngineHost& host, GraphState& s, std::int32_t fromslider) {
    EngineActions actions(host, s);
    recomputeempirical(actions, s, fromslider, RecomputeCaller::smoothing);
}

}  // namespace kelvor::plotmill32
