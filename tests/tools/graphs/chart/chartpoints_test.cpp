// The drawing's arithmetic: cutting curves at the clip box, runs between
// missing points, what a log axis leaves out, and the axis ranges.
#include "tools/graphs/chart/chartpoints.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace kelvor::graphs {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// A missing point is written as NaN for both values.
struct Expected {
    double x, y;
};

void expectpoints(const std::vector<PlotPoint>& got, const std::vector<Expected>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        if (std::isnan(want[i].x)) {
            EXPECT_FALSE(got[i].present());
            continue;
        }
        ASSERT_TRUE(got[i].present());
        EXPECT_NEAR(got[i].x, want[i].x, 1e-12);
        EXPECT_NEAR(got[i].y, want[i].y, 1e-12);
    }
}

struct ClipCase {
    const char* what;
    std::vector<double> x, y;
    ClipBox box;
    std::vector<Expected> want;
};

TEST(ClipPoints, CutsEveryPointByItsNeighbours) {
    const Expected gap{nopoint, nopoint};
    const ClipCase cases[] = {
        // (-5, 0)-(-1, 1) crosses x = -2 at y = 0.75; (1, 2)-(5, 3) crosses x = 2 at y = 2.25.
        {"ends outside the x range",
         {-5, -1, 1, 5},
         {0, 1, 2, 3},
         {-2, 2, -10, 10},
         {{-2, 0.75}, {-1, 1}, {1, 2}, {2, 2.25}}},
        {"points on the border stay", {-2, 0, 2}, {-1, 1, 1}, {-2, 2, -1, 1}, {{-2, -1}, {0, 1}, {2, 1}}},
        // Of the stretch 3, 4, 5 only its ends are kept, each moved onto x = 2.
        {"an outside stretch keeps its ends",
         {0, 3, 4, 5, 1},
         {1, 1, 1, 1, 1},
         {-2, 2, 0, 10},
         {{0, 1}, {2, 1}, gap, {2, 1}, {1, 1}}},
        // (4, 0)-(8, 3) reaches y = 1 at x = 16/3.
        {"a crossing at the top", {4, 8}, {0, 3}, {0, 10, 0, 1}, {{4, 0}, {16.0 / 3, 1}}},
        // Towards (0, 0) the left border is met at y = 2.5, above the box; the top at x = -0.8.
        {"the left border missed, the top met", {-4, 0}, {5, 0}, {-2, 2, -1, 1}, {{-0.8, 1}, {0, 0}}},
        {"first point with the next missing", {-5, 0, 1}, {0, nopoint, 1}, {-2, 2, -2, 2}, {gap, gap, {1, 1}}},
        {"first point with the next outside", {-5, -4, 1}, {0, 0, 1}, {-2, 2, -2, 2}, {gap, {-2, 0.4}, {1, 1}}},
        {"last point with the previous missing", {1, inf, 5}, {1, 0, 0}, {-2, 2, -2, 2}, {{1, 1}, gap, gap}},
        {"rows beyond the shorter list", {0, 1, 2}, {0, 1}, {-2, 2, -2, 2}, {{0, 0}, {1, 1}}},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.what);
        expectpoints(clippoints(c.x, c.y, c.box), c.want);
    }
}

TEST(ClipPoints, BorderCrossingTriesLeftRightBottomTop) {
    ClipBox box{-2, 2, -1, 1};
    auto right = bordercrossing(box, {4, 0}, {0, 0.5});
    ASSERT_TRUE(right);
    EXPECT_DOUBLE_EQ(right->x, 2);
    EXPECT_DOUBLE_EQ(right->y, 0.25);
    auto bottom = bordercrossing(box, {1, -3}, {1, 0});
    ASSERT_TRUE(bottom);
    EXPECT_DOUBLE_EQ(bottom->x, 1);
    EXPECT_DOUBLE_EQ(bottom->y, -1);
    EXPECT_FALSE(bordercrossing(box, {nopoint, 5}, {0, 0}));
}

TEST(DrawnPoints, CutsOnlyWithABoxAndLeavesOutWhatALogAxisCannotShow) {
    Curve curve;
    curve.x = {-5, 1, 2, 3};
    curve.y = {0.5, 2, 0, 4};
    ChartDescription chart;
    Expected gap{nopoint, nopoint};
    expectpoints(drawnpoints(curve, chart), {{-5, 0.5}, {1, 2}, {2, 0}, {3, 4}});
    chart.y.scale = AxisScale::log10;
    expectpoints(drawnpoints(curve, chart), {{-5, 0.5}, {1, 2}, gap, {3, 4}});
    // (-5, 0.5) is moved onto x = -2 towards (1, 2): y = 1.25.
    chart.y.scale = AxisScale::linear;
    chart.clip = ClipBox{-2, 4, -2, 5};
    expectpoints(drawnpoints(curve, chart), {{-2, 1.25}, {1, 2}, {2, 0}, {3, 4}});
    chart.y.scale = AxisScale::log10;
    expectpoints(drawnpoints(curve, chart), {{-2, 1.25}, {1, 2}, gap, {3, 4}});
    // A degenerate box is widened as the axes are, to 2.5..3.5 by 3.5..4.5:
    // (2, 0)-(3, 4) enters it through the bottom at x = 2.875.
    chart.y.scale = AxisScale::linear;
    chart.clip = ClipBox{3, 3, 4, 4};
    expectpoints(drawnpoints(curve, chart), {gap, gap, {2.875, 3.5}, {3, 4}});
}

TEST(PointRuns, BreakAtEveryMissingPoint) {
    std::vector<PlotPoint> points = {{0, 0}, {1, 1}, {}, {}, {2, 2}, {}, {3, 3}, {4, 4}, {5, 5}};
    auto runs = pointruns(points);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].size(), 2u);
    EXPECT_EQ(runs[1].size(), 1u);
    EXPECT_EQ(runs[2].size(), 3u);
    EXPECT_DOUBLE_EQ(runs[2][0].x, 3);
    EXPECT_TRUE(pointruns({{}, {}}).empty());
}

TEST(AxisSpans, LinearRangesAreMadeUsable) {
    struct Case {
        double low, high, wantlow, wanthigh;
    } cases[] = {
        {-2, 2, -2, 2}, {3, 3, 2.5, 3.5}, {5, 1, 1, 5}, {nopoint, 1, 0, 1}, {-inf, 2, 0, 1},
    };
    for (const Case& c : cases) {
        Span span = linearspan(c.low, c.high);
        EXPECT_DOUBLE_EQ(span.low, c.wantlow) << c.low << " " << c.high;
        EXPECT_DOUBLE_EQ(span.high, c.wanthigh) << c.low << " " << c.high;
    }
}

TEST(AxisSpans, LogRangesAreWholePowersAroundThePositiveValues) {
    struct Case {
        std::vector<double> values;
        double wantlow, wanthigh;
    } cases[] = {
        {{}, 1, 10},       {{0, -3, nopoint}, 1, 10},  {{2, 5}, 1, 10}, {{0.03, -7, 450}, 0.01, 1000},
        {{10}, 1, 100},                                 // 10^0.5 .. 10^1.5
        {{1, 1}, 0.1, 10}, {{1e-320}, 1e-300, 1e-299},  // held inside double's normal numbers
    };
    for (const Case& c : cases) {
        Span span = logspan(c.values);
        EXPECT_DOUBLE_EQ(span.low, c.wantlow) << c.values.size();
        EXPECT_DOUBLE_EQ(span.high, c.wanthigh) << c.values.size();
    }
}

}  // namespace
}  // namespace kelvor::graphs
