// The smoothing spline of the empirical curves, in both stored precisions.
// The smoothed values are hand-worked fractions of the penalised system: for
// (0,0), (1,1), (2,0) with a tenth of a logit s = 0.1 and RHO 1 the system is
// the single number 4.026 with right-hand side -6, giving 1/2013 at the ends.
// A library spline of another kind (interpolating, other penalty) fails them.
#include "tools/graphs/model/smoothingspline.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace kelvor::graphmodel;

namespace {

template <typename Stored>
class SmoothingSpline : public ::testing::Test {
protected:
    // The standard program keeps every quantity of the fit in a float.
    static constexpr double tolerance = sizeof(Stored) == 4 ? 2e-6 : 1e-12;

    static SmoothedCurve smooth(const std::vector<std::pair<double, double>>& xy, double rho, double uscale, int rows,
                                double xshift = 0) {
        std::vector<BinPoint<Stored>> points;
        for (auto [x, y] : xy) points.push_back({Stored(x), Stored(y)});
        return smoothCurve<Stored>(points, Stored(rho), Stored(uscale), rows, Stored(xshift));
    }

    static void expectRows(const SmoothedCurve& c, const std::vector<std::pair<double, double>>& rows) {
        ASSERT_EQ(c.rows.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_NEAR(c.rows[i].x, rows[i].first, tolerance) << "row " << i + 1;
            EXPECT_NEAR(c.rows[i].y, rows[i].second, tolerance) << "row " << i + 1;
        }
    }
};
using Precisions = ::testing::Types<double, float>;
TYPED_TEST_SUITE(SmoothingSpline, Precisions);

const std::vector<std::pair<double, double>> peak{{0, 0}, {1, 1}, {2, 0}};
const std::vector<std::pair<double, double>> four{{0, 0}, {1, 2}, {2, 1}, {3, 3}};
const std::vector<std::pair<double, double>> five{{0, 0}, {1, 2}, {2, 1}, {3, 3}, {4, 2}};

TYPED_TEST(SmoothingSpline, HandWorkedSmoothedValues) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> points;
        double rho, uscale;
        int rows;
        std::vector<std::pair<double, double>> expected;
    };
    const std::vector<Case> cases = {
        {"three points, one row each", peak, 1, 1, 3, {{0, 1.0 / 2013}, {1, 2011.0 / 2013}, {2, 1.0 / 2013}}},
        {"three points on five rows",
         peak,
         1,
         1,
         5,
         {{0, 1.0 / 2013}, {.5, 1381.0 / 2013}, {1, 2011.0 / 2013}, {1.5, 1381.0 / 2013}, {2, 1.0 / 2013}}},
        {"four points, s = 1, RHO 2", four, 2, 10, 4, {{0, 3.0 / 13}, {1, 17.0 / 13}, {2, 22.0 / 13}, {3, 36.0 / 13}}},
        {"five points, s = 1, RHO 1",
         five,
         1,
         10,
         5,
         {{0, 6.0 / 31}, {1, 185.0 / 124}, {2, 101.0 / 62}, {3, 309.0 / 124}, {4, 68.0 / 31}}},
        // The sign of the user scale only turns the axis; 0 counts as 1.
        {"a negative user scale", peak, 1, -1, 3, {{0, 1.0 / 2013}, {1, 2011.0 / 2013}, {2, 1.0 / 2013}}},
        {"a user scale of 0", peak, 1, 0, 3, {{0, 1.0 / 2013}, {1, 2011.0 / 2013}, {2, 1.0 / 2013}}},
        // Fewer rows than points: one row per point, the first included.
        {"rows below the point count",
         five,
         1,
         10,
         2,
         {{0, 6.0 / 31}, {1, 185.0 / 124}, {2, 101.0 / 62}, {3, 309.0 / 124}, {4, 68.0 / 31}}},
        {"one point, whatever the rows", {{1.5, 0.25}}, 1, 1, 9, {{1.5, 0.25}}},
        {"two points: a straight line over the rows",
         {{1, 1}, {3, 2}},
         1,
         1,
         5,
         {{1, 1}, {1.5, 1.25}, {2, 1.5}, {2.5, 1.75}, {3, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SmoothedCurve curve = this->smooth(c.points, c.rho, c.uscale, c.rows);
        EXPECT_TRUE(curve.smoothed);
        this->expectRows(curve, c.expected);
    }
}

TYPED_TEST(SmoothingSpline, RawPoints) {
    // RHO 0 copies the points, shifted, whatever the rows; so do points whose
    // x does not strictly rise, which the fit would divide by zero for.
    const std::vector<std::pair<double, double>> level{{0, 1}, {1, 2}, {1, 3}, {2, 1}};
    const std::vector<std::pair<double, double>> falling{{0, 1}, {2, 2}, {1, 3}};
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> points;
        double rho;
    };
    for (const Case& c : {Case{"RHO 0", five, 0}, Case{"equal x", level, 1}, Case{"falling x", falling, 1},
                          Case{"two equal x", {{1, 1}, {1, 2}}, 3}}) {
        SCOPED_TRACE(c.what);
        const SmoothedCurve curve = this->smooth(c.points, c.rho, 1, 40, 0.5);
        EXPECT_FALSE(curve.smoothed);
        std::vector<std::pair<double, double>> shifted;
        for (auto [x, y] : c.points) shifted.push_back({x + 0.5, y});
        this->expectRows(curve, shifted);
    }
    EXPECT_TRUE(this->smooth({}, 1, 1, 10).rows.empty());
    EXPECT_TRUE(this->smooth({}, 0, 1, 10).rows.empty());
}

TYPED_TEST(SmoothingSpline, RowsHoldEveryPoint) {
    // Three points on seven rows: the steps share the distance evenly, and
    // the rows at the points carry exactly the smoothed values.
    const SmoothedCurve atPoints = this->smooth(peak, 1, 1, 3);
    const SmoothedCurve sampled = this->smooth(peak, 1, 1, 7);
    ASSERT_EQ(sampled.rows.size(), 7u);
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(sampled.rows[std::size_t(i)].x, i / 3.0, this->tolerance);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(sampled.rows[std::size_t(3 * k)].x, atPoints.rows[std::size_t(k)].x);
        EXPECT_EQ(sampled.rows[std::size_t(3 * k)].y, atPoints.rows[std::size_t(k)].y);
    }

    // Uneven points: P rows from (x1, D1) to (xN, DN), x rising, every point
    // among them with its smoothed value.
    const std::vector<std::pair<double, double>> uneven{{-2, .3}, {-1.7, .5}, {-.2, .4}, {.1, .9}, {1.6, .7}, {2, 1}};
    const SmoothedCurve values = this->smooth(uneven, 3, 1, 6);
    const SmoothedCurve curve = this->smooth(uneven, 3, 1, 25, 10);
    ASSERT_EQ(curve.rows.size(), 25u);
    for (std::size_t i = 1; i < curve.rows.size(); ++i) EXPECT_LT(curve.rows[i - 1].x, curve.rows[i].x);
    EXPECT_EQ(curve.rows.front().y, values.rows.front().y);
    EXPECT_EQ(curve.rows.back().y, values.rows.back().y);
    for (std::size_t k = 0; k < uneven.size(); ++k) {
        bool found = false;
        for (const CurvePoint& row : curve.rows) {
            if (row.x == values.rows[k].x + 10) {
                found = true;
                EXPECT_EQ(row.y, values.rows[k].y) << "point " << k + 1;
            }
        }
        EXPECT_TRUE(found) << "point " << k + 1;
    }
}

TYPED_TEST(SmoothingSpline, StraightLinesAndScale) {
    // Collinear points (exact slopes) come back exactly, and the rows between
    // them lie on the line.
    const std::vector<std::pair<double, double>> line{{0, 1}, {.5, 2}, {1.5, 4}, {2, 5}, {3, 7}};
    const SmoothedCurve onLine = this->smooth(line, 10, 1, 13);
    ASSERT_EQ(onLine.rows.size(), 13u);
    for (const CurvePoint& row : onLine.rows) {
        EXPECT_NEAR(row.y, 2 * row.x + 1, 4 * this->tolerance) << row.x;
        for (auto [x, y] : line) {
            if (row.x == x) {
                EXPECT_EQ(row.y, y);
            }
        }
    }

    // Measures and user scale both ten times larger: the same values, the
    // x ten times larger.
    const SmoothedCurve base = this->smooth(five, 1, 1, 9);
    std::vector<std::pair<double, double>> wide;
    for (auto [x, y] : five) wide.push_back({10 * x, y});
    const SmoothedCurve scaled = this->smooth(wide, 1, 10, 9);
    ASSERT_EQ(scaled.rows.size(), base.rows.size());
    for (std::size_t i = 0; i < base.rows.size(); ++i) {
        EXPECT_NEAR(scaled.rows[i].x, 10 * base.rows[i].x, 10 * this->tolerance);
        EXPECT_NEAR(scaled.rows[i].y, base.rows[i].y, 10 * this->tolerance);
    }
}

TYPED_TEST(SmoothingSpline, NoNaNFromAnySmoothing) {
    for (double rho : {-10.0, -1.0, 1e-6, 1e6}) {
        const SmoothedCurve curve = this->smooth(five, rho, 1, 30);
        ASSERT_FALSE(curve.rows.empty());
        for (const CurvePoint& row : curve.rows) EXPECT_TRUE(std::isfinite(row.x) && std::isfinite(row.y)) << rho;
    }
}

}  // namespace
