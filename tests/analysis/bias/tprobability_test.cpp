#include "analysis/bias/tprobability.h"

#include <cmath>
#include <gtest/gtest.h>

namespace kelvor {
namespace {

struct TCase {
    float t, df;
    double expected;
    double tolerance;
};

TEST(TProbability, ClassicalValues) {
    const TCase cases[] = {
        {1.0f, 0.0f, 0.0, 0},  // df < 1
        {3.0f, 0.5f, 0.0, 0},
        {1.0f, 1.0f, 0.5, 1e-6},                          // Cauchy: 1 - 2/pi atan(1)
        {2.0f, 2.0f, 1.0 - 2.0 / std::sqrt(6.0), 1e-6},   // 1 - t / sqrt(t^2 + 2)
        {-2.0f, 2.0f, 1.0 - 2.0 / std::sqrt(6.0), 1e-6},  // the sign is ignored
        {2.228f, 10.0f, 0.0500, 0.00005},                 // the 5% point of t(10)
        {2.0f, 3.0f, 0.1393, 0.0001},                     // odd df with a series term
        {0.0f, 1.0f, 1.0, 1e-6},
        {0.0f, 7.0f, 1.0, 1e-6},
        {0.0f, 30.0f, 1.0, 1e-6},
        {1.96f, 1000.0f, 0.0503, 0.0002},  // near the normal
    };
    for (const TCase& c : cases) {
        EXPECT_NEAR(tprobability(c.t, c.df), c.expected, c.tolerance) << "t " << c.t << " df " << c.df;
        if (c.tolerance == 0) {
            EXPECT_EQ(tprobability(c.t, c.df), 0.0f);
        }
    }
}

TEST(TProbability, FractionalDfTakesTheEvenSeriesOfItsRounding) {
    // df 3.6: last = round(1.6) = 2, parity = round(1.6) = 2: the even form
    // with no series terms, 1 - |t| / sqrt(t^2 + df).
    const double t = 1.5, v = 3.6;
    EXPECT_NEAR(tprobability(1.5f, 3.6f), 1.0 - t / std::sqrt(t * t + v), 1e-6);
}

TEST(WelchTest, DegreesOfFreedom) {
    struct Case {
        float c1, c2, q1, q2;
        float df;
    };
    const Case cases[] = {
        {10, 10, 0.25f, 0.25f, 18},                            // equal variances and counts: 2(n - 1)
        {31, 31, 0.04f, 0.04f, 60}, {1, 10, 0.25f, 0.25f, 0},  // a count of 1
        {10, 1, 0.25f, 0.25f, 0},   {10, 10, 0, 0, 0},         // no variance at all
        {5, 20, 0.5f, 0.1f, 5},                                // 0.6^2 / (0.25/4 + 0.01/19) = 5.71
    };
    for (const Case& c : cases) {
        float df = -1;
        const float p = welchtest(2.0f, df, c.c1, c.c2, c.q1, c.q2);
        EXPECT_EQ(df, c.df) << c.c1 << " " << c.c2;
        EXPECT_FLOAT_EQ(p, tprobability(2.0f, df));
    }
}

}  // namespace
}  // namespace kelvor
