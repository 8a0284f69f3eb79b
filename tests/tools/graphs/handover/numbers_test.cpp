// Numbers of hand-over lines: the leading number read the same under every
// locale, whole parts that saturate, comma lines and trusted counts.
#include "tools/graphs/handover/numbers.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace kelvor::graphs;

TEST(Numbers, LeadingNumberOfALine) {
    const double big = std::numeric_limits<double>::max();
    struct Case {
        const char* line;
        double value;
        bool beyond;
    };
    // Only overflow sets the flag, and the value then becomes the largest double with the line's
    // sign. 12345678901234567890e300 is about 1.2e319, past the limit of about 1.8e308, while
    // 0.0001e-400 sinks to 0 unflagged. An exponent without digits, as in 2E+, is dropped and the
    // 2 stays.
    const Case cases[] = {
        {"2.5,1,0", 2.5, false},
        {"  -3.9", -3.9, false},
        {"\t5", 5, false},
        {"1.20E+3", 1200, false},
        {"2E-02", .02, false},
        {"2e3", 2000, false},
        {"2E", 2, false},
        {"2E+", 2, false},
        {"1D3", 1, false},
        {"1 2", 1, false},
        {"1.5.3", 1.5, false},
        {"-.5", -.5, false},
        {"+7", 7, false},
        {"5.", 5, false},
        {"x", 0, false},
        {"", 0, false},
        {"-", 0, false},
        {"3* active items", 3, false},
        {"1e999", big, true},
        {"-1e999", -big, true},
        {"1e-999", 0, false},
        {"0e999", 0, false},
        {"0.0001e-400", 0, false},
        {"12345678901234567890e300", big, true},
        {"1e99999999999", big, true},
    };
    for (const Case& c : cases) {
        // Starting from the opposite of the expected flag shows that linevalue writes it in both
        // cases, not only on overflow.
        bool beyond = !c.beyond;
        EXPECT_EQ(linevalue(c.line, &beyond), c.value) << c.line;
        EXPECT_EQ(beyond, c.beyond) << c.line;
    }
}

TEST(Numbers, TheUsersLocaleChangesNothing) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // A later setlocale call may overwrite the string returned here, so the name is copied before
    // the locale changes.
    const std::string saved = old != nullptr ? old : "C";
    // A failed setlocale leaves the locale as it was, so skipping here needs no restore.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    EXPECT_EQ(linevalue("-4.269653"), -4.269653);
    // The comma is the German decimal sign, yet it still ends the number: 2, not 2.5.
    EXPECT_EQ(linevalue("2,5"), 2);
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(Numbers, WholePartCutsTowardZeroAndSaturates) {
    const std::int64_t top = std::numeric_limits<std::int64_t>::max(),
                       bottom = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(wholepart(7.9), 7);
    EXPECT_EQ(wholepart(-7.9), -7);
    EXPECT_EQ(wholepart(0.5), 0);
    EXPECT_EQ(wholepart(1e300), top);
    // The literal has no exact double and rounds up to one above top, where a plain cast would be
    // undefined.
    EXPECT_EQ(wholepart(9223372036854775807.0), top);  // 2^63 itself
    EXPECT_EQ(wholepart(-1e300), bottom);
    EXPECT_EQ(wholepart(std::nan("")), 0);
    EXPECT_EQ(wholepart(std::numeric_limits<double>::infinity()), top);
}

TEST(Numbers, CommaLines) {
    const CommaValues one = commavalues("0.5");
    EXPECT_EQ(one.first, .5);
    EXPECT_FALSE(one.hassecond);
    EXPECT_EQ(one.second, 0);
    const CommaValues two = commavalues("0.5,1.2");
    EXPECT_EQ(two.second, 1.2);
    EXPECT_FALSE(two.hasthird);
    const CommaValues three = commavalues("1.5, 2.25,-.5");
    EXPECT_EQ(three.first, 1.5);
    EXPECT_EQ(three.second, 2.25);
    EXPECT_EQ(three.third, -.5);
    bool beyond = false;
    // An overflow in the third value alone is enough to set the flag.
    commavalues("1,2,3e999", &beyond);
    EXPECT_TRUE(beyond);
}

TEST(Numbers, CountsFitTheLinesLeft) {
    EXPECT_TRUE(countfits(0, 0));
    EXPECT_TRUE(countfits(5, 5));
    EXPECT_FALSE(countfits(6, 5));
    // Being below the lines left is not enough: a negative count is refused.
    EXPECT_FALSE(countfits(-1, 5));
    EXPECT_FALSE(countfits(std::numeric_limits<std::int64_t>::max(), 1000));
}
