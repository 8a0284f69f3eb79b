// Value arithmetic of specification values.
#include "analysis/spec/vlcompute.h"

#include <gtest/gtest.h>

using namespace kelvor;

TEST(Vlcompute, ValuesAndPrecedence) {
    struct Case {
        const char* text;
        float value;
    };
    // Powers group from the right: 2^3^2 is 2^9 = 512. A sign directly before a number belongs to
    // that number, so -2^2 is 4, but a sign before a bracket is applied after the power, so -(2)^2
    // is -4. Blanks are dropped first, which makes "1 2" twelve. Text that does not start a number
    // counts as 0 and is still ok, and unclosed brackets are accepted.
    const Case cases[] = {
        {"2+3*4", 14},
        {"(2+3)*4", 20},
        {"2**3", 8},
        {"2^3^2", 512},
        {"-2^2", 4},
        {"-(2)^2", -4},
        {"10-4-3", 3},
        {"8/4/2", 1},
        {"1.5E-3", 0.0015f},
        {"2e+2", 200},
        {"2D+2", 200},
        {"5-(-2)", 7},
        {"5--2", 7},
        {"5+-2", 3},
        {"-(2+3)", -5},
        {"--2", 2},
        {"-+2", -2},
        {"+2", 2},
        {"5-+2", 3},
        {"2+*3", 5},
        {"5-*2", 7},
        {"2*-3", -6},
        {"2*-(3)^2", -18},
        {"3.5,7", 3.5f},
        {"3.5abc", 3.5f},
        {"Yes", 0},
        {"", 0},
        {"  ", 0},
        {"E5", 0},
        {"1 2", 12},
        {" 4 * 0.5 ", 2},
        {".5", 0.5f},
        {"5.", 5},
        {"()", 0},
        {"2+()", 2},
        {"(2+3", 5},
        {"((2", 2},
        {"2*(3+(4-1))", 12},
        {"-1", -1},
        {"1-2+3", 2},
        {"0^0", 1},
        {"-2^3", -8},
        {"2^0.5", 1.41421354f},
        {"123456789", 123456792.0f},
        {"1E+38*3", 3e38f},
    };
    for (const Case& c : cases) {
        ValueResult r = computevaluetext(c.text);
        EXPECT_TRUE(r.ok) << c.text;
        // Compared without tolerance, so the expected values have to be the exact single-precision
        // results.
        EXPECT_EQ(r.value, c.value) << c.text;
    }
}

TEST(Vlcompute, SingleStepsOfLongNumbers) {
    // Nine digits keep about seven: every step is rounded to single precision.
    EXPECT_EQ(computevaluetext("123456789").value, 123456792.0f);
    // 16777217 is 2^24 + 1, the first whole number single precision cannot hold, and it rounds to
    // 2^24.
    EXPECT_EQ(computevaluetext("16777217").value, 16777216.0f);
    EXPECT_EQ(computevaluetext("0.1").value, 0.1f);
    EXPECT_EQ(computevaluetext("1/3").value, 1.0f / 3.0f);
}

TEST(Vlcompute, InvalidExpressionsAreRefusedWithTheirText) {
    // An exponent needs its sign: "2E2" is refused although "2e+2" gives 200. A minus directly
    // after / or ^ is refused too, although "2*-3" is accepted in the table above.
    for (const char* text : {"2/0",   "2E2",      "2E",       "2E+",  "1.2.3", ".",      "2+",     "*2",     "2^-1",
                             "2/-1",  "2* *3",    "2***3",    "-",    "(+)",   "2)",     "2(3)",   "(2)(3)", "(2)3",
                             "1E+99", "(-8)^0.5", "-8^(1/3)", "2^-0", "0^-1",  "3e38*3", "1E+2.5", "2 Days"}) {
        ValueResult r = computevaluetext(text);
        EXPECT_FALSE(r.ok) << text;
        // The message repeats the text as it was given, blanks included, as in "2* *3".
        EXPECT_EQ(r.message, std::string("VLCOMPUTE: ") + text) << text;
    }
}

// Nesting has a limit somewhere between 100 brackets, which still give a value, and 5000, which
// are refused. A chain of 10000 powers must not meet that limit, although powers group from the
// right and a plain recursive reading would go one level deeper for each.
TEST(Vlcompute, DeepNestingEndsWithoutHarm) {
    std::string deep(5000, '(');
    deep += "1";
    EXPECT_FALSE(computevaluetext(deep).ok);
    std::string chain = "1";
    for (int i = 0; i < 10000; ++i) chain += "^1";
    EXPECT_TRUE(computevaluetext(chain).ok);
    EXPECT_EQ(computevaluetext(std::string(100, '(') + "7").value, 7.0f);
}
