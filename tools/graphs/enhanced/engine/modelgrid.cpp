/*
 * Computes an item's model curves over a grid of measures and finds positions in them. ItemModel
 * gathers one item's thresholds and statuses into the scale that the model arithmetic reads.
 * computemodelgrid lays out the columns and fills them in one pass, and itemyranges then fits the
 * y axes to the tops found there. The two chart curve functions need no ModelGrid: they evaluate
 * the model point by point on the same measures and write straight into the chart.
 */
#include "tools/graphs/enhanced/engine/modelgrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "tools/graphs/enhanced/engine/axes.h"
#include "tools/graphs/enhanced/engine/charttables.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/handover/numbers.h"
#include "tools/graphs/model/categoryprobs.h"
#include "tools/graphs/model/graphtype.h"
#include "tools/graphs/model/itemcurves.h"

namespace kelvor::plotmill64 {

namespace {

// Clamps before narrowing, so a value beyond int stays at the nearest limit instead of wrapping
// round.
int smallint(std::int64_t v) {
    return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// One item's scale as the model arithmetic reads it, with room for its
// category probabilities.
class ItemModel {
public:
    // Copies entries 0..m, which makes m + 1 of them; a negative top category counts as 0 and
    // leaves a single entry.
    ItemModel(const GraphData& g, std::int64_t item) : limit_(g.largestexponent) {
        const std::int64_t m = std::max<std::int64_t>(g.topcategories[item], 0);
        thresholds_.resize(std::size_t(m) + 1);
        status_.resize(std::size_t(m) + 1);
        for (std::int64_t k = 0; k <= m; ++k) {
            thresholds_[std::size_t(k)] = g.thresholds(item, k);
            status_[std::size_t(k)] = g.anchors(item, k);
        }
        // Set after the loop, when both vectors have their final size and contents.
        scale_ = {smallint(g.modeltypes[g.itemgroups[item]]), smallint(m), thresholds_, status_};
        // Takes the larger of the graph's own probability bound and this item's m, plus one for
        // category 0, so the buffer holds every category of the item.
        probabilities.resize(std::size_t(std::max(g.pointprobabilities.bound(), m)) + 1);
    }
    ItemModel(const ItemModel&) = delete;
    ItemModel& operator=(const ItemModel&) = delete;
    // The expected score (from category 0) and variance at `measure` logits;
    // the probabilities left in `probabilities`.
    graphmodel::ModelScore at(double measure) {
        return graphmodel::modelScore(scale_, measure, limit_, std::span<double>(probabilities),
                                      graphmodel::enhancedArithmetic);
    }
    // Every curve of the item graphs at every grid point.
    template <typename Put>
    graphmodel::CurveTops<double> curves(const graphmodel::MeasureGrid& grid,
                                         const graphmodel::CurveLayout<double, std::array<std::int64_t, 9>>& layout,
                                         Put put) {
        return graphmodel::itemCurves(scale_, grid, layout, limit_, std::span<double>(probabilities),
                                      graphmodel::enhancedArithmetic, put);
    }
    std::vector<double> probabilities;

private:
    double limit_;
    std::vector<double> thresholds_;
    std::vector<std::int64_t> status_;
    graphmodel::ItemScale<double, std::int64_t> scale_;
};

// Shared by computemodelgrid and itemcurve, so that a grid row and a chart row of the same number
// stand for the same measure.
graphmodel::MeasureGrid measuregrid(const GraphData& g, const AxisScales& axes) {
    return {axes.colunits, double(axes.lowvalu), axisunits(g)};
}

}  // namespace

// The sign is dropped, so -2 gives 2. The comparison is false for NaN, so zero, NaN and infinity
// all fall back to 1, and the result is positive and finite.
double axisunits(const GraphData& g) {
    const double u = std::fabs(g.userscale);
    return u > 0 && std::isfinite(u) ? u : 1.0;
}

// Jumps to the other end rather than counting on by remainder: with 20 items, 0 and -5 both give
// 20, and 21 and 40 both give 1.
std::int64_t wrapitem(std::int64_t item, const GraphData& g) {
    const std::int64_t last = g.topcategories.bound();
    if (item < 1) return last;
    if (item > last) return 1;
    return item;
}

std::optional<GridFailure> computemodelgrid(ModelGrid& out, std::int64_t item, std::int64_t absolute,
                                            const GraphData& g, const AxisScales& axes) {
    // Checked before any table is read by item; on failure the caller's grid keeps its earlier
    // contents.
    if (g.itemgroups.bound() != g.topcategories.bound())
        return GridFailure{"cratemij:" + std::to_string(g.itemgroups.bound()) + " catmaxij:" +
                           std::to_string(g.topcategories.bound()) + " fcountji:" + std::to_string(item)};
    const double units = axisunits(g);
    // The item's measure is in logits, so it is scaled to axis units: 10 units per logit and a
    // measure of 1.5 shift x by 15.
    const double shift = absolute != 0 ? units * g.dlogit[item] : 0.0;
    const std::int64_t m = std::max<std::int64_t>(g.topcategories[item], 0);
    const std::int64_t bottom = g.bottomcategories[item];

    ItemModel model(g, item);

    ModelGrid grid;
    grid.item = item;
    grid.absolute = absolute;
    auto& low = grid.igraphlow;
    auto& high = grid.igraphhigh;
    // Column 1 holds x, and each range starts right after the one before. With m = 2 the ranges
    // are 2-4, 5, 6-7, 8, 9-11, 12-13, 14-17 and 18. With m = 0 the ranges of types 3, 6 and 7 are
    // empty, their high one below their low, and the next range starts at that same low.
    low[1] = 2, high[1] = low[1] + m;
    low[2] = high[1] + 1, high[2] = low[2];
    low[3] = high[2] + 1, high[3] = low[3] + m - 1;
    low[4] = high[3] + 1, high[4] = low[4];
    low[5] = high[4] + 1, high[5] = low[5] + m;
    low[6] = high[5] + 1, high[6] = low[6] + m - 1;
    low[7] = high[6] + 1, high[7] = low[7] + 2 * m - 1;
    low[8] = high[7] + 1, high[8] = low[8];
    // One more row than steps, because both ends of the axis are grid points.
    const std::int64_t rows = axes.gridsteps + 1;
    grid.igraphdata.resize(rows, high[8]);
    const graphmodel::CurveLayout<double, std::array<std::int64_t, 9>> layout{rows, low, true, double(bottom), shift};
    const graphmodel::CurveTops<double> tops =
        model.curves(measuregrid(g, axes), layout,
                     [&](std::int64_t row, std::int64_t column, double v) { grid.igraphdata.set(row, column, v); });
    // Rounded up so that the axis top is a whole number no lower than the peak: 0.6 gives 1.
    grid.maxinfo = std::ceil(tops.information);
    grid.maxcinfo = std::ceil(tops.categoryInformation);
    out = std::move(grid);
    return std::nullopt;
}

void itemyranges(AxisScales& axes, const ModelGrid& grid, const GraphData& g) {
    const double bottom = double(g.bottomcategories[grid.item]);
    const std::int64_t m = std::max<std::int64_t>(g.topcategories[grid.item], 0);
    YTemplate& score = axes.yhold[graphmodel::typeindex(graphmodel::GraphType::expectedscore)];
    // m counts the steps above the bottom category, so bottom 1 with m = 3 spans 1 to 4.
    if (score.ylowvalue != bottom || score.yhighvalue != double(m) + bottom) {
        score.yhighvalue = double(m) + bottom;
        score.ylowvalue = bottom;
        // Short scales get quarter steps: m = 3 gives 12 divisions, while m = 5 gives 5.
        score.ydivisions = m < 4 ? 4 * m : m;
        showwholeyrange(axes, 2);
    }
    auto information = [&](std::int64_t type, double top) {
        YTemplate& y = axes.yhold[std::size_t(type)];
        // An equal top leaves the whole template alone, its low value and divisions included.
        if (y.yhighvalue == top) return;
        y.ylowvalue = 0;
        y.yhighvalue = top;
        // Small tops are divided into quarters: a top of 2 gives 8 divisions, a top of 5 gives 5.
        y.ydivisions = graphs::wholepart(y.yhighvalue > 3 ? y.yhighvalue : 4 * y.yhighvalue);
        showwholeyrange(axes, type);
    };
    information(4, grid.maxinfo);
    information(5, grid.maxcinfo);
}

namespace {

// One model curve of any item (held among the items) on the grid's measures:
// x + `shift` into column - 1, `value` of the item's bottom category and its
// score at each measure into `column`.
template <typename Value>
void itemcurve(ChartTables& chart, std::int64_t item, std::int64_t column, double shift, const GraphData& g,
               const AxisScales& axes, Value value) {
    // The inner max keeps the upper bound at 1 or more when there are no items; std::clamp is
    // undefined if its upper bound lies below its lower one.
    item = std::clamp<std::int64_t>(item, 1, std::max<std::int64_t>(g.topcategories.bound(), 1));
    ItemModel model(g, item);
    const graphmodel::MeasureGrid grid = measuregrid(g, axes);
    const double bottom = double(g.bottomcategories[item]);
    // Layers own columns in pairs, x before y: column 2 belongs to layer 1 and column 4 to layer
    // 2.
    chart.layer(column / 2).mbscurvekind = kModelCurve;
    // The row count is read from the chart, so it must be set before the call; at 0 no points are
    // written.
    for (std::int64_t i = 1; i <= chart.xyplotrowcount; ++i) {
        const double measure = graphmodel::gridMeasure<double>(grid, i);
        chart.chartsetdataXY(i, column - 1, graphmodel::gridX(grid, measure, shift), 0);
        chart.chartsetdataXY(i, column, value(bottom, model.at(measure)), 0);
    }
}

}  // namespace

void expectedscorecurve(ChartTables& chart, std::int64_t item, std::int64_t column, double shift, const GraphData& g,
                        const AxisScales& axes) {
    // The model counts scores from category 0, so the bottom category is added back: bottom 1 and
    // expected 1.4 plot as 2.4.
    itemcurve(chart, item, column, shift, g, axes,
              [](double bottom, const graphmodel::ModelScore& m) { return bottom + m.expected; });
}

void informationcurve(ChartTables& chart, std::int64_t item, std::int64_t column, double shift, const GraphData& g,
                      const AxisScales& axes) {
    // Shifting all categories by a constant leaves the variance unchanged, so the bottom category
    // is ignored.
    itemcurve(chart, item, column, shift, g, axes, [](double, const graphmodel::ModelScore& m) { return m.variance; });
}

std::int64_t bisearch(const ModelGrid& grid, double x, std::int64_t column) {
    const auto& d = grid.igraphdata;
    std::int64_t lo = 1, hi = d.rows();
    // An empty grid gives 1 although it has no such row, so callers must check points() before
    // using the result.
    if (hi < lo) return lo;
    double vlo = d(lo, column), vhi = d(hi, column);
    // Runs only while the value at hi exceeds that at lo; a column whose ends are level or falling
    // goes straight to the final comparison of first and last row.
    while (vlo < vhi) {
        const std::int64_t mid = (lo + hi) / 2;
        // Once lo and hi are neighbours mid equals lo, and without this exit the loop could go on
        // for ever.
        if (mid == lo || mid == hi) break;
        const double v = d(mid, column);
        if (x < v) {
            hi = mid;
            vhi = v;
        } else if (x > v) {
            lo = mid;
            vlo = v;
        } else {
            // An exact hit makes both ends the same row, so the comparison below returns it.
            lo = hi = mid;
            vlo = vhi = v;
            break;
        }
    }
    // With values 1, 2, 4, 8 and x = 5 the search ends between rows 3 and 4 and gives 3, as 4 is
    // nearer than 8. An x beyond either end gives that end's row.
    return std::fabs(vhi - x) < std::fabs(vlo - x) ? hi : lo;
}

}  // namespace kelvor::plotmill64
