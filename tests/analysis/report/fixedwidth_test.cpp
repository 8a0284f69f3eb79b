/*
 * Numbers are turned into text of a fixed width, and floating values into bounded whole numbers,
 * with halves rounded away from zero in both. The formatters for the other types are held to the
 * same rules as fixeddouble. When a value is too wide, decimals are given up first, then digits in
 * favour of an exponent, and at last an asterisk marks the overflow.
 */
#include "analysis/report/fixedwidth.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

using namespace kelvor;

TEST(FixedDouble, RoundsHalfUpOnTheMagnitudeAndMarksOverflow) {
    struct Case {
        double value;
        int width, decimals;
        const char* text;
    };
    // 123.456 rounds to 123.46 and is then cut to five columns, giving 123.4. 1234567.8 has too
    // many whole digits for six columns, so it becomes 1234E3; 1234 in two columns has no room for
    // an exponent and ends in an asterisk. A negative width or decimal count works like its
    // positive value.
    const Case cases[] = {
        {-0.004, 6, 2, "   .00"},  // rounds to zero: no minus sign
        {2.5, 4, 0, "   3"},
        {-2.5, 4, 0, "  -3"},
        {0.05, 5, 2, "  .05"},
        {123.456, 5, 2, "123.4"},  // only a decimal lost: cut, not rounded again
        {123456, 3, 0, "1E5"},
        {1234567, 4, 0, "12E5"},
        {1234, 2, 0, "1*"},
        {1.5, 1, 1, "1."},  // one decimal needs a width of 2
        {0, 5, 0, "    0"},
        {0, 3, 2, ".00"},
        {-1.5, 6, 1, "  -1.5"},
        {99.96, 5, 1, "100.0"},
        {-99.96, 5, 1, "-100."},
        {12345.6, 6, 1, "12345."},
        {123456.7, 6, 1, "123456"},
        {1234567.8, 6, 1, "1234E3"},
        {1234567890123456.0, 20, 0, "    1234567890123460"},  // beyond 15 digits
        {2.5, -4, 0, "   3"},
        {2.5, 4, -1, " 2.5"},
        {0, 0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixeddouble(c.value, c.width, c.decimals), c.text) << c.value << " " << c.width << " " << c.decimals;
}

TEST(FixedDouble, NotANumberIsMarkedAsOverflow) {
    EXPECT_EQ(fixeddouble(std::numeric_limits<double>::quiet_NaN(), 6, 2), "     *");
    // With two decimals 1e308 would scale beyond the largest double, about 1.8e308; it gets the
    // same single mark at the right edge.
    EXPECT_EQ(fixeddouble(1e308, 8, 2), "       *");
}

TEST(FixedDouble, OtherTypesUseTheSameRules) {
    EXPECT_EQ(fixedsingle(2.5f, 4, 0), "   3");
    EXPECT_EQ(fixedsingle(0.05f, 5, 2), "  .05");
    EXPECT_EQ(fixedinteger(-7, 4, 0), "  -7");
    EXPECT_EQ(fixedinteger(1234, 6, 1), "1234.0");
    EXPECT_EQ(fixeddouble(-2.5, 4, 0), "  -3");
}

TEST(RoundInteger, HalfAwayFromZeroHeldTo32760) {
    struct Case {
        float value;
        std::int16_t result;
    };
    // The limits are symmetric and lie a little inside the 16-bit range. 32760.4 gets there by
    // rounding, 32761 by the limit, and a value that is not a number gives 0.
    const Case cases[] = {
        {2.5f, 3},
        {-2.5f, -3},
        {0.0f, 0},
        {0.49f, 0},
        {-0.49f, 0},
        {40000.0f, 32760},
        {-40000.0f, -32760},
        {32760.4f, 32760},
        {32761.0f, 32760},
        // 0.5 - 2^-25 plus 0.5 is 1 once held as a single.
        {0.49999997f, 1},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(roundinteger(c.value), c.result) << c.value;
}

TEST(RoundLong, HalfAwayFromZeroHeldToThirtyTwoBits) {
    EXPECT_EQ(roundlong(2.5), 3);
    EXPECT_EQ(roundlong(-2.5), -3);
    // 0.5 - 2^-54 plus 0.5 is 1 in double precision.
    EXPECT_EQ(roundlong(0.49999999999999994), 1);
    EXPECT_EQ(roundlong(0.4999999), 0);
    // Here the limits are the full 32-bit range, so the negative end reaches one further than the
    // positive.
    EXPECT_EQ(roundlong(1e12), 2147483647);
    EXPECT_EQ(roundlong(-1e12), std::numeric_limits<std::int32_t>::min());
}
