// The axis scales: the grid of measures, the relative and absolute x axes and
// the y axes that do not depend on the item, hand-worked from the rules.
#include "tools/graphs/enhanced/engine/axes.h"

#include <gtest/gtest.h>

#include "tests/tools/graphs/enhanced/engine/engineplot.h"

using namespace kelvor::graphtest;
using namespace kelvor::plotmill64;

namespace {

// Builds the scales without any file or window. The relative and absolute ranges start out equal,
// and the change comes after them, so it can override anything set here. The display state is
// needed only for the call and is dropped.
AxisScales scales(double low, double high, double uscale, const std::function<void(GraphData&)>& change = {}) {
    GraphData g;
    g.rlowvalueRel = low;
    g.rhighvalueRel = high;
    g.rlowvalueAbs = low;
    g.rhighvalueAbs = high;
    g.userscale = uscale;
    if (change) change(g);
    AxisScales axes;
    DisplayState s;
    graphtypetable(axes, s);
    axisscales(axes, g);
    return axes;
}

}  // namespace

TEST(AxisScales, GridAndRelativeAxis) {
    struct Case {
        double low, high, uscale;
        std::int64_t rlowI, rhighI, lowvalu, highvalued, gridsteps, divisions;
    };
    // The limits are first rounded outwards to whole numbers, -3.5 to -4, and the grid then adds a
    // margin on both sides: -4 less 2 is -6. With a user scale of 100 the grid is -300 to 300, 6
    // tick units of 33 steps each, which makes 198.
    const Case cases[] = {
        {-4, 4, 1, -4, 4, -6, 6, 198, 8},
        {-11, 11, 1, -15, 15, -20, 20, 200, 10},  // a span of 22 widened to 30
        {-3.5, 3.5, 1, -4, 4, -6, 6, 198, 8},
        {-4, 4, 100, -4, 4, -300, 300, 198, 8},   // margin 200, tick unit 100, 6 units
        {-4, 4, 0.3, -4, 4, -4, 4, 200, 8},       // no margin
        {-20, 20, 1, -20, 20, -30, 30, 198, 10},  // 40 stays 40; divisions at most 10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + " " + std::to_string(c.uscale));
        const AxisScales a = scales(c.low, c.high, c.uscale);
        EXPECT_EQ(a.rlowI, c.rlowI);
        EXPECT_EQ(a.rhighI, c.rhighI);
        EXPECT_EQ(a.lowvalu, c.lowvalu);
        EXPECT_EQ(a.highvalued, c.highvalued);
        EXPECT_EQ(a.gridsteps, c.gridsteps);
        EXPECT_DOUBLE_EQ(a.colunits, double(c.highvalued - c.lowvalu) / double(c.gridsteps));
        const XTemplate& x = a.xhold[1];
        EXPECT_EQ(x.xdivisions, c.divisions);
        EXPECT_EQ(x.xlowvalue, double(c.lowvalu));
        EXPECT_EQ(x.xhighvalue, double(c.highvalued));
        // The axis may be moved over the whole grid, but it opens on the range without the margin.
        EXPECT_EQ(x.xlowshown, double(c.rlowI));
        EXPECT_EQ(x.xhighshown, double(c.rhighI));
        // The bin width comes from the shown range and not from the grid: -15 to 15 in 10
        // divisions gives 3, though the grid runs from -20 to 20.
        EXPECT_DOUBLE_EQ(x.xbinwidth, double(c.rhighI - c.rlowI) / double(c.divisions));
    }
}

TEST(AxisScales, TickUnitAndDivisionRules) {
    // The pairs sit on the edges of the rule: 5 stays, 6 goes to the next ten, 50 still counts as
    // a ten, and 51 goes to the next hundred.
    const std::pair<std::int64_t, std::int64_t> ticks[] = {{3, 3},   {5, 5},   {6, 10},  {10, 10},  {11, 20},
                                                           {30, 30}, {31, 40}, {50, 50}, {51, 100}, {150, 200}};
    for (const auto& [t0, unit] : ticks) EXPECT_EQ(tickunit(t0), unit) << t0;
    EXPECT_EQ(axisdivisions(7.9), 7);
    EXPECT_EQ(axisdivisions(25), 10);
    EXPECT_EQ(axisdivisions(0.5), 0);
    // The division count is rounded down and not towards zero, so -2.5 gives -3. Only the top is
    // limited, at 10.
    EXPECT_EQ(axisdivisions(-2.5), -3);
}

TEST(AxisScales, TestAndRandomnessAxes) {
    auto withtest = [](std::vector<std::pair<double, double>> points, double maxtinfo, double trmax) {
        // The captures are copies, as the change runs after this function's arguments are gone.
        // Rows count from 1, with the measure in column 1 and the score in column 2.
        return [=](GraphData& g) {
            g.testpoints.resize(std::int64_t(points.size()), 3);
            for (std::size_t j = 0; j < points.size(); ++j) {
                g.testpoints.set(std::int64_t(j) + 1, 1, points[j].first);
                g.testpoints.set(std::int64_t(j) + 1, 2, points[j].second);
            }
            g.maxtinfo = maxtinfo;
            g.trmaxrinfo = trmax;
            g.maxrinfo = 2.5;
        };
    };
    const AxisScales a = scales(-4, 4, 1, withtest({{-8, 1.2}, {0, 3}, {9, 7.5}}, 14, 13.2));
    // The axis runs between whole scores: 1.2 goes down to 1 and 7.5 up to 8, which leaves 7
    // divisions of one score each.
    EXPECT_EQ(a.yhold[9].ylowvalue, 1);
    EXPECT_EQ(a.yhold[9].yhighvalue, 8);
    EXPECT_EQ(a.yhold[9].ydivisions, 7);
    EXPECT_EQ(a.yhold[10].yhighvalue, 14);
    // Types 10 and 11 both reach 14, the second from 13.2, but only type 10 is held to 10
    // divisions.
    EXPECT_EQ(a.yhold[10].ydivisions, 10);
    EXPECT_EQ(a.yhold[11].yhighvalue, 14);
    EXPECT_EQ(a.yhold[11].ydivisions, 14);
    EXPECT_EQ(a.yhold[11].yhighshown, 14);
    EXPECT_EQ(a.yhold[8].yhighvalue, 3);  // ceiling of the item randomness top, not capped
    EXPECT_EQ(a.yhold[8].ydivisions, 3);
    for (std::int64_t t : {1, 3, 6, 7}) {
        EXPECT_EQ(a.yhold[std::size_t(t)].yhighshown, 1);
        EXPECT_EQ(a.yhold[std::size_t(t)].ydivisions, 10);
    }
    // The test curves widen the absolute axis.
    EXPECT_EQ(a.xhold[2].xlowvalue, -8);
    EXPECT_EQ(a.xhold[2].xhighvalue, 9);

    // Equal scores leave an axis without height and with 0 divisions, so code that divides by
    // either has to expect 0.
    const AxisScales constant = scales(-4, 4, 1, withtest({{-2, 5}, {2, 5}}, 1, 1));
    EXPECT_EQ(constant.yhold[9].ylowvalue, 5);
    EXPECT_EQ(constant.yhold[9].yhighvalue, 5);
    EXPECT_EQ(constant.yhold[9].ydivisions, 0);
    // A single test point makes no curve: both tops stay 0 in spite of the 3 handed in, while the
    // caption is still there.
    const AxisScales one = scales(-4, 4, 1, withtest({{-2, 5}}, 3, 3));
    EXPECT_EQ(one.yhold[10].yhighvalue, 0);
    EXPECT_EQ(one.yhold[11].ydivisions, 0);
    EXPECT_EQ(one.yhold[9].ycaption, "Test Characteristic Curve");
}

TEST(AxisScales, AbsoluteAxisHoldsEveryItemInAxisUnits) {
    // Relative grid -30..30 (margin 20, tick unit 10); items at 0 (skipped),
    // .5 and -1.25 logits with Uscale 10 move it by 5 and -12.5 units.
    const AxisScales a = scales(-4, 4, 10, [](GraphData& g) {
        // Three items are made and only two are moved, so the third stays at 0.
        g.dlogit.resize(3);
        g.dlogit.set(1, .5);
        g.dlogit.set(2, -1.25);
    });
    EXPECT_EQ(a.lowvalu, -30);
    EXPECT_EQ(a.highvalued, 30);
    // The lower end is -30 - 12.5 = -42.5, rounded down, and the upper end is 30 + 5. The bin
    // width is then (35 + 43) / 10 = 7.8, because this axis is shown in full.
    EXPECT_EQ(a.xhold[2].xlowvalue, -43);  // floor of -42.5
    EXPECT_EQ(a.xhold[2].xhighvalue, 35);
    EXPECT_EQ(a.xhold[2].xlowshown, -43);
    EXPECT_EQ(a.xhold[2].xdivisions, 10);
    EXPECT_DOUBLE_EQ(a.xhold[2].xbinwidth, 7.8);
    // All items at 0: the absolute range covers the relative grid.
    const AxisScales zero = scales(-4, 4, 1);
    EXPECT_EQ(zero.xhold[2].xlowvalue, -6);
    EXPECT_EQ(zero.xhold[2].xhighvalue, 6);
}

TEST(AxisScales, TheExampleScalesFile) {
    // A complete file through the reader: here too the shown range, -5 to 5, is narrower than the
    // grid, and its 10 divisions are 1 wide.
    EnginePlot p(essays("essays-scales"));
    const XTemplate& x = p.e.axes.xhold[1];
    EXPECT_EQ(x.xlowvalue, -9);
    EXPECT_EQ(x.xhighvalue, 9);
    EXPECT_EQ(x.xlowshown, -5);
    EXPECT_EQ(x.xhighshown, 5);
    EXPECT_EQ(x.xdivisions, 10);
    EXPECT_EQ(x.xbinwidth, 1);
}
