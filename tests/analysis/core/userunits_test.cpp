// The user-unit rules: a measure turns with the user scale and moves with
// Umean, a difference turns, a dispersion never turns, and a scale of 0 or
// one that is not a number counts as 1.
#include "analysis/core/userunits.h"

#include <gtest/gtest.h>
#include <limits>

using namespace kelvor;

TEST(UserUnits, MeasuresTurnDispersionsStay) {
    struct Case {
        float umean, uscale;
        float measure, difference, dispersion, direction;  // of 1.5 logits
    };
    const Case cases[] = {
        {0, 1, 1.5f, 1.5f, 1.5f, 1},
        {10, 2, 13, 3, 3, 1},
        {10, -2, 7, -3, 3, -1},
        {50, -10, 35, -15, 15, -1},
        {5, 0, 6.5f, 1.5f, 1.5f, 1},  // cannot convert: counts as 1
        {5, std::numeric_limits<float>::quiet_NaN(), 6.5f, 1.5f, 1.5f, 1},
    };
    for (const Case& c : cases) {
        Settings s;
        s.umean = c.umean;
        s.uscale = c.uscale;
        EXPECT_FLOAT_EQ(usermeasure(s, 1.5f), c.measure) << c.uscale;
        EXPECT_DOUBLE_EQ(usermeasure(s, 1.5), c.measure) << c.uscale;
        EXPECT_FLOAT_EQ(userdifference(s, 1.5f), c.difference) << c.uscale;
        EXPECT_DOUBLE_EQ(userdifference(s, 1.5), c.difference) << c.uscale;
        EXPECT_FLOAT_EQ(userdispersion(s, 1.5f), c.dispersion) << c.uscale;
        EXPECT_DOUBLE_EQ(userdispersion(s, 1.5), c.dispersion) << c.uscale;
        EXPECT_EQ(userdirection(s), c.direction) << c.uscale;
        // Back to logits from a measure in user units.
        EXPECT_NEAR(userlogits(s, c.measure), 1.5, 1e-6) << c.uscale;
    }
}
