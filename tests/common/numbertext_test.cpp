/*
 * Checks the conversions between numbers and text in both directions. numbertext gives a compact
 * form with a sign place in front, and leadingnumber reads as much of a text as makes a number.
 * The fixed forms at the end write plain decimals without an exponent and never round a finite
 * value away. Most cases sit where one form gives way to another or where a digit would be lost.
 */
#include "common/numbertext.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

using kelvor::leadingnumber;
using kelvor::numbertext;

TEST(NumberText, SingleValuesKeepSevenDigits) {
    struct Case {
        float value;
        const char* text;
    };
    // A value that is not negative gets a blank where the minus would stand, and no zero is
    // written before the point. Whole numbers stay plain up to seven digits: 1234567 is written
    // out but 12345678 becomes 1.234568E+07. Small values stay plain while seven decimals are
    // enough, so .0123 does but 0.01234567, which needs eight, does not.
    const Case cases[] = {
        {0.5f, " .5"},
        {-0.25f, "-.25"},
        {1e-5f, " 1E-05"},
        {1.0f / 3, " .3333333"},
        {2.0f / 3, " .6666667"},
        {0.0f, " 0"},
        {-0.0f, " 0"},
        {100.0f, " 100"},
        {-2.5f, "-2.5"},
        {123.456f, " 123.456"},
        {0.0001f, " .0001"},
        {1.5e-5f, " 1.5E-05"},
        {0.0123f, " .0123"},
        {1234567.0f, " 1234567"},
        {12345678.0f, " 1.234568E+07"},
        {1e7f, " 1E+07"},
        {0.1f, " .1"},
        {-3.4e38f, "-3.4E+38"},
        // The fixed form would need more than 7 digits after the point.
        {0.01234567f, " 1.234567E-02"},
    };
    for (const Case& c : cases) EXPECT_EQ(numbertext(c.value), c.text) << c.value;
}

TEST(NumberText, DoubleValuesKeepFifteenDigits) {
    struct Case {
        double value;
        const char* text;
    };
    // The same rules with fifteen digits. The sum 0.1 + 0.2 is slightly above 0.3 as a double, but
    // the excess lies past the fifteenth digit and disappears.
    const Case cases[] = {
        {1e-5, " 1E-05"},
        {1.0 / 3, " .333333333333333"},
        {0.1 + 0.2, " .3"},
        {1e15, " 1E+15"},
        {999999999999999.0, " 999999999999999"},
        {1.0 / 30, " 3.33333333333333E-02"},
        {0.05, " .05"},
        {-1e100, "-1E+100"},
        {2.299999, " 2.299999"},
        {1.0 / 3 * 1e20, " 3.33333333333333E+19"},
    };
    for (const Case& c : cases) EXPECT_EQ(numbertext(c.value), c.text) << c.value;
}

TEST(NumberText, WholeNumbersOfEveryTypeTakeTheIntegerForm) {
    EXPECT_EQ(numbertext(3), " 3");
    EXPECT_EQ(numbertext(static_cast<std::int16_t>(-7)), "-7");
    EXPECT_EQ(numbertext(std::size_t{12}), " 12");
    // Ten digits without an exponent: the seven-digit limit of single values does not apply to
    // integer types.
    EXPECT_EQ(numbertext(2147483646LL), " 2147483646");
}

TEST(NumberText, NotANumberStaysReadable) {
    // NaN takes the leading blank of a value without a minus sign, so it lines up with ordinary
    // numbers.
    EXPECT_EQ(numbertext(std::numeric_limits<double>::quiet_NaN()), " NaN");
    EXPECT_EQ(numbertext(-std::numeric_limits<float>::infinity()), "-Inf");
}

TEST(LeadingNumber, ReadsUpToTheFirstCharacterThatCannotContinue) {
    struct Case {
        const char* text;
        double value;
    };
    // Blanks are skipped even inside a number, so "1 2" is 12 and "- 5" is -5. D works as an
    // exponent letter like E. An exponent without digits is ignored, so "1e+" is 1, and a text
    // with no digits to read gives 0.
    const Case cases[] = {
        {"  12abc", 12}, {"-7", -7},  {"3.5", 3.5},   {"abc", 0}, {"", 0},     {"1 2", 12},    {"1.5E2x", 150},
        {"2D1", 20},     {"1e", 1},   {"1e+", 1},     {"--5", 0}, {".5", 0.5}, {"1.2.3", 1.2}, {"+4", 4},
        {"- 5", -5},     {"\t7;", 7}, {"1e-2", 0.01}, {"E5", 0},  {".", 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(leadingnumber(c.text), c.value) << c.text;
}

TEST(LeadingNumber, OutOfRangeValuesStayFinite) {
    // Overflow gives the largest finite double with the text's sign, so callers do not receive an
    // infinity from a long exponent.
    EXPECT_EQ(leadingnumber("1e999"), std::numeric_limits<double>::max());
    EXPECT_EQ(leadingnumber("-1e999"), -std::numeric_limits<double>::max());
    EXPECT_EQ(leadingnumber("1e-999"), 0);
}

namespace kelvor {
namespace {

// The print decimals where they keep the value, else the value's own text:
// expected texts are the decimal forms of the doubles the literals name.
TEST(FixedKeepingValue, DecimalsOnlyWhereNothingIsLost) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // The decimals are a minimum: 3.5 with 2 is padded to 3.50, while 1.5 with 0 stays 1.5 because
    // rounding would change it. One third takes the sixteen digits needed to read back the same
    // double. Negative zero loses its sign.
    const Case cases[] = {
        {3.5, 2, "3.50"},
        {12, 0, "12"},
        {-0.4, 2, "-0.40"},
        {1.5, 0, "1.5"},
        {2.5, 0, "2.5"},
        {0.123456789, 0, "0.123456789"},
        {-0.125, 2, "-0.125"},
        {-0.0001, 3, "-0.0001"},
        {1.0 / 3, 2, "0.3333333333333333"},
        {-0.0, 2, "0.00"},
        {1e15, 0, "1000000000000000"},
        {0.1, 1, "0.1"},
        {1e-05, 2, "0.00001"},
    };
    for (const Case& c : cases) EXPECT_EQ(fixedkeepingvalue(c.value, c.decimals), c.text) << c.value;
    // Infinity has no decimal form, so the result is empty.
    EXPECT_EQ(fixedkeepingvalue(std::numeric_limits<double>::infinity(), 2), "");
    // The float must be handled as a float: widened to double first, 0.1f would need
    // 0.10000000149011612.
    EXPECT_EQ(shortestfixed(0.1f), "0.1");
    EXPECT_EQ(shortestfixed(-0.0), "0");
}

}  // namespace
}  // namespace kelvor
