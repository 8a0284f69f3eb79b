// The model curve grid of one item: every item graph's columns at every grid
// point, hand-worked at the measure 0 of a scale with thresholds -1 and 1.
#include "tools/graphs/enhanced/engine/modelgrid.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "tests/tools/graphs/enhanced/engine/engineplot.h"
#include "tests/tools/graphs/lib/countmodel.h"

using namespace kelvor::graphtest;
using namespace kelvor::plotmill64;

namespace {

// Computes the model curve grid for small hand-made scales and compares it with values worked out
// separately. EnginePlot supplies the graph data and the axes, gridof fills a ModelGrid from them,
// and the tests read its rows (points along x) and columns (x, then the curves), finding a graph
// type's columns by igraphlow and igraphhigh. Later tests use the grid's neighbours: item
// wrapping, y ranges, row search and the expected score curve written into a chart. Tests that
// need other data change a copy or the plot's own data before computing.
constexpr double kNear = 5e-8;
constexpr std::int64_t kZeroRow = 100;  // x = -6 + 99 * 12/198

// A true result counts as a failure, but the grid is still returned, so the caller's own checks
// run as well.
ModelGrid gridof(const GraphData& g, const AxisScales& axes, std::int64_t item = 1, std::int64_t absolute = 0) {
    ModelGrid grid;
    EXPECT_FALSE(computemodelgrid(grid, item, absolute, g, axes));
    return grid;
}

}  // namespace

TEST(ModelGrid, EveryItemCurveAtMeasureZero) {
    EnginePlot p(onescale());
    const ModelGrid grid = gridof(p.g, p.e.axes);
    // Indexed by graph type from 1, with slot 0 unused. Column 1 is x, so type 1 has the three
    // category curves in columns 2 to 4 and type 2 the expected score in column 5.
    const std::array<std::int64_t, 9> low = {0, 2, 5, 6, 8, 9, 12, 14, 18}, high = {0, 4, 5, 7, 8, 11, 13, 17, 18};
    EXPECT_EQ(grid.igraphlow, low);
    EXPECT_EQ(grid.igraphhigh, high);
    // 198 steps have 199 ends, and rows count from 1.
    EXPECT_EQ(grid.points(), 199);
    EXPECT_EQ(grid.igraphdata.columns(), 18);
    EXPECT_EQ(grid.x(1), -6);
    EXPECT_NEAR(grid.x(kZeroRow), 0, 1e-12);
    EXPECT_EQ(grid.x(199), 6);
    // P(k), the expected score, cumulative, information, category
    // information, conditional, Thurstone pairs.
    const std::pair<std::int64_t, double> cells[] = {
        {2, 0.2119416},  {3, 0.5761169},  {4, 0.2119416},  {5, 1},          {6, 0.2119416},  {7, 0.7880584},
        {8, 0.4238831},  {9, 0.0898384},  {10, 0.2442062}, {11, 0.0898384}, {12, 0.7310586}, {13, 0.2689414},
        {14, 0.2119416}, {15, 0.7880584}, {16, 0.7880584}, {17, 0.2119416}, {18, 0},
    };
    // At 0 the three categories weigh 1, e and 1, a sum of 4.7183, so P(0) is 0.2119416 and P(1)
    // 0.5761169. The information is the variance, twice 0.2119416, and a category's share is that
    // times its probability. The tolerance is half a unit in the seventh decimal, as far as these
    // values are written out.
    for (const auto& [column, value] : cells) EXPECT_NEAR(grid.igraphdata(kZeroRow, column), value, kNear) << column;
    // Not a curve's peak: a score from 0 to 2 with a live middle category has a variance below 1.
    // The maxima serve to set the y axes.
    EXPECT_EQ(grid.maxinfo, 1);
    EXPECT_EQ(grid.maxcinfo, 1);
}

TEST(ModelGrid, TopZeroAndAnInactiveMiddleCategory) {
    EnginePlot p(onescale());
    // A copy, so that the second half can start again from the plot's unchanged data.
    GraphData g = p.g;
    g.topcategories.set(1, 0);
    const ModelGrid top0 = gridof(g, p.e.axes);
    // With category 0 alone there is one probability curve, while the types that need a pair of
    // categories get none, written as a high one below the low so that a loop over them does
    // nothing.
    EXPECT_EQ(top0.igraphhigh[1], top0.igraphlow[1]);
    for (std::size_t t : {3, 6, 7}) EXPECT_EQ(top0.igraphhigh[t], top0.igraphlow[t] - 1) << t;

    // Category 1 unobserved: it gets no probability, and category 2 still
    // counts 2B: at B = 0 the odds of 2 against 0 are e^-1.
    g = p.g;
    g.anchors.set(1, 1, 0);
    const ModelGrid inactive = gridof(g, p.e.axes);
    // 1 / (1 + e^-1). Only the threshold of category 2 counts, at 1; if the skipped category's -1
    // were added too, the two would cancel and the odds be even.
    EXPECT_NEAR(inactive.igraphdata(kZeroRow, 2), 0.7310586, kNear);
    EXPECT_EQ(inactive.igraphdata(kZeroRow, 3), 0);
    EXPECT_NEAR(inactive.igraphdata(kZeroRow, 4), 0.2689414, kNear);
    EXPECT_EQ(inactive.igraphdata(kZeroRow, 12), -1);  // conditional where a neighbour is 0
    EXPECT_EQ(inactive.igraphdata(kZeroRow, 13), -1);
}

TEST(ModelGrid, AbsoluteAxisMovesTheCurvesByTheMeasureInAxisUnits) {
    EnginePlot p(twoelements(), 1, [](GraphData& g) { g.userscale = 10; });
    const ModelGrid relative = gridof(p.g, p.e.axes, 1, 0);
    const ModelGrid absolute = gridof(p.g, p.e.axes, 1, 1);
    // Asserted, since the loop reads both grids by the same row number.
    ASSERT_EQ(relative.points(), absolute.points());
    for (std::int64_t r = 1; r <= relative.points(); r += 37) {
        EXPECT_DOUBLE_EQ(absolute.x(r), relative.x(r) + 5);  // .5 logit at 10 units a logit
        // The curve values agree row by row: only the x column moves, so the shape is the same at
        // a new place.
        for (std::int64_t c = 2; c <= relative.igraphhigh[7]; ++c)
            EXPECT_EQ(absolute.igraphdata(r, c), relative.igraphdata(r, c));
    }
}

TEST(ModelGrid, ExtremeThresholdsAndScalesStayFinite) {
    // A plain exp(1e6) overflows to infinity and a quotient of two such values is not a number.
    // The zero user scale tests a division by the scale in the same run.
    for (std::int64_t model : {0, 1, 2, 5, 11, 12}) {
        EnginePlot p(onescale(), 1, [model](GraphData& g) {
            g.thresholds.set(1, 1, -1e6);
            g.thresholds.set(1, 2, 1e6);
            g.modeltypes.set(1, model);
            g.userscale = 0;
        });
        const ModelGrid grid = gridof(p.g, p.e.axes);
        for (std::int64_t r = 1; r <= grid.points(); ++r)
            for (std::int64_t c = 1; c <= grid.igraphhigh[7]; ++c)
                ASSERT_TRUE(std::isfinite(grid.igraphdata(r, c))) << model << " " << r << " " << c;
    }
}

TEST(ModelGrid, ItemsWrapAndRangesFollowTheItem) {
    EnginePlot p(twoelements());
    // Stepping below the first item goes to the last, and past the last to the first.
    EXPECT_EQ(wrapitem(0, p.g), 2);
    EXPECT_EQ(wrapitem(3, p.g), 1);
    EXPECT_EQ(wrapitem(2, p.g), 2);

    // A reference: itemyranges changes these axes in place, so the calls below build on one
    // another and their order matters.
    AxisScales& axes = p.e.axes;
    ModelGrid grid;
    grid.item = 1;
    // Gives item 1 a new top category and both maxima, then returns the divisions of the expected
    // score axis and the information axis.
    auto divisions = [&](std::int64_t top, double maxinfo) {
        p.g.topcategories.set(1, top);
        grid.maxinfo = grid.maxcinfo = maxinfo;
        itemyranges(axes, grid, p.g);
        return std::make_pair(axes.yhold[2].ydivisions, axes.yhold[4].ydivisions);
    };
    // Short spans are divided in quarters: 3 categories give 12 and a maximum of 2 gives 8. In the
    // next call spans of 4 and 5 get one division a unit.
    EXPECT_EQ(divisions(3, 2), std::make_pair(std::int64_t(12), std::int64_t(8)));
    EXPECT_EQ(divisions(4, 5), std::make_pair(std::int64_t(4), std::int64_t(5)));
    EXPECT_EQ(axes.yhold[2].ylowvalue, 1);  // the item's bottom category
    // The bottom category 1 plus the top of 4.
    EXPECT_EQ(axes.yhold[2].yhighvalue, 5);
    EXPECT_EQ(axes.yhold[5].yhighvalue, 5);
    // Rewritten, and shown whole, only when the item's values differ.
    axes.yhold[2].ylowshown = 2;
    axes.yhold[4].yhighshown = 3;
    // Neither the top category nor the maxima have changed since the last call, so the part the
    // user has zoomed to must stay.
    itemyranges(axes, grid, p.g);
    EXPECT_EQ(axes.yhold[2].ylowshown, 2);
    EXPECT_EQ(axes.yhold[4].yhighshown, 3);
}

TEST(ModelGrid, BisearchFindsTheNearestRow) {
    ModelGrid grid;
    grid.igraphdata.resize(5, 2);
    // Column 1 rises from 0 to 4, so value v stands in row v + 1; column 2 is flat.
    for (std::int64_t r = 1; r <= 5; ++r) {
        grid.igraphdata.set(r, 1, double(r - 1));
        grid.igraphdata.set(r, 2, 7);
    }
    EXPECT_EQ(bisearch(grid, 2, 1), 3);    // exact hit
    EXPECT_EQ(bisearch(grid, 1.5, 1), 2);  // halfway: the lower row
    // 3.4 lies between row 4 (3) and row 5 (4) and is nearer to the first.
    EXPECT_EQ(bisearch(grid, 3.4, 1), 4);
    // Values outside the column are held to its first or last row.
    EXPECT_EQ(bisearch(grid, -9, 1), 1);
    EXPECT_EQ(bisearch(grid, 9, 1), 5);
    EXPECT_EQ(bisearch(grid, 0, 2), 1);  // not rising: the nearer end, a tie the first
}

TEST(ModelGrid, ExpectedScoreOfAnyItemIntoTheChart) {
    EnginePlot p(twoelements());
    ChartTables chart;
    chart.xyplotcolumncount = 4;
    chart.xyplotrowcount = p.e.axes.gridsteps + 1;
    chart.redimdataxy();
    chart.sizelayers(2);
    // Starts as another kind, so that the check below shows that the call itself makes it a model
    // curve.
    chart.layer(2).mbscurvekind = kReferenceLine;
    // The curve goes into columns 3 and 4, with x moved by the 3 given here; column 4 belongs to
    // layer 2.
    expectedscorecurve(chart, 0, 4, 3, p.g, p.e.axes);  // item 0 held to item 1
    const ModelGrid grid = gridof(p.g, p.e.axes, 1);
    for (std::int64_t r = 1; r <= chart.xyplotrowcount; r += 20) {
        EXPECT_DOUBLE_EQ(chart.dataXY(3, r), grid.x(r) + 3);
        EXPECT_DOUBLE_EQ(chart.dataXY(4, r), grid.igraphdata(r, grid.igraphlow[2]));
    }
    EXPECT_EQ(chart.layer(2).mbscurvekind, kModelCurve);
    // The other layer's columns are left as they were, still without values.
    EXPECT_TRUE(std::isnan(chart.dataXY(1, 1)));
    // Item 9 held to the last, a dichotomy at 0: x 6 at Uscale 2 is 3 logits.
    expectedscorecurve(chart, 9, 2, 0, p.g, p.e.axes);
    EXPECT_NEAR(chart.dataXY(2, chart.xyplotrowcount), 1 / (1 + std::exp(-3.0)), 1e-12);
}

TEST(ModelGrid, CountModelsFollowTheirDefinitionWithTheHandedOverDiscrimination) {
    // The same shared arithmetic as plotmill32 and the built-in window: the
    // category curves and expected score of binomial trials and Poisson
    // counts against P_k worked out from their definition.
    for (const CountScale& c : countmodelscales) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " discrimination " << c.discrimination);
        EnginePlot p(countscale(c.type, c.discrimination, c.top));
        EXPECT_EQ(p.g.modeltypes[1], c.type);
        // Slot 0 of the thresholds carries the discrimination of these models.
        EXPECT_EQ(p.g.thresholds(1, 0), double(c.discrimination));
        const ModelGrid grid = gridof(p.g, p.e.axes);
        ASSERT_GT(grid.points(), 100);
        for (std::int64_t row = 1; row <= grid.points(); row += 10) {
            const double x = grid.x(row);
            const std::vector<double> prob = countprobabilities(c.type, c.top, c.discrimination, x);
            double mean = 0;
            for (std::size_t k = 0; k < prob.size(); ++k) mean += double(k) * prob[k];
            // At discrimination 1 the expected score is checked against its closed form: for
            // trials, top times the logistic, so half of top at x = 0; for counts e^x held to 255,
            // which is reached at about x = 5.54.
            if (c.discrimination == 1) mean = c.type == 1 ? c.top / (1 + std::exp(-x)) : std::min(std::exp(x), 255.0);
            for (std::int64_t k = 0; k <= c.top; ++k)
                EXPECT_NEAR(grid.igraphdata(row, grid.igraphlow[1] + k), prob[std::size_t(k)], 1e-9) << x << " " << k;
            // Absolute up to a mean of 1 and relative above it, as a count's mean can reach the
            // hundreds.
            EXPECT_NEAR(grid.igraphdata(row, grid.igraphlow[2]), mean, 1e-9 * std::max(1.0, mean)) << x;
        }
    }
}
