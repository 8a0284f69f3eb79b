/*
 * Checks small helpers that work on plain arguments, without a run: reading integers from text,
 * guarded arithmetic, the pieces of table headings, and conversion from user units. Several hand
 * results back through reference arguments, so some tests reuse the same variables to see that old
 * contents are replaced. Much of the checking is about input at the edge, such as zero, NaN,
 * infinity, empty text and an index outside the array.
 */
#include "analysis/core/smallnumbers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "analysis/core/headingtexts.h"
#include "analysis/core/userunits.h"
#include "analysis/kernel/exponentlimit.h"
#include "analysis/state/analysis.h"
#include "tests/analysis/core/testhost.h"

using namespace kelvor;

// Error 22 means no number was found, 2 one that is too large, and 28 a fraction that was rounded.
// Halves go to the even neighbour, so 3.5 gives 4 and 2.5 gives 2. The sign is dropped without an
// error, text after the number is ignored, and the limit itself is still allowed.
TEST(TextInteger, LeavesItsVerdictInTheErrorNumber) {
    struct Case {
        std::string text;
        double limit;
        std::int16_t result, error;
    };
    const Case cases[] = {
        {"3.5", 10, 4, 28},
        {"abc", 10, 0, 22},
        {"-7", 10, 7, 0},
        {"40", 30, 0, 2},
        {"0", 10, 0, 0},
        {"2.5", 10, 2, 28},
        {"  12 ; x", 100, 12, 0},
        {"", 10, 0, 22},
        {"99999", 1e9, 0, 2},  // no 16-bit value holds
                               // it
        {"1e999", 10, 0, 2},
        {"30", 30, 30, 0},
    };
    for (const Case& c : cases) {
        // No case expects -9, so a call that leaves the error number unset fails, also where 0 is
        // expected.
        std::int16_t error = -9;
        EXPECT_EQ(textinteger(c.text, c.limit, error), c.result) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(SmallNumbers, MaxofLogoddsAndDivisors) {
    EXPECT_EQ(maxof(1, 2), 2);
    EXPECT_EQ(maxof(2, 1), 2);
    EXPECT_TRUE(std::signbit(maxof(0.0f, -0.0f)));  // b when equal

    const float m = std::exp(-80.0f);
    EXPECT_FLOAT_EQ(logodds(std::exp(1.0f), 1, 1, 1, m), 1.0f);
    // (4 * 3) / (2 * 6) is 1, and its log is 0. With a zero as the first argument the result is
    // the log of m, here -80, and it must stay finite even when m is 0 too.
    EXPECT_FLOAT_EQ(logodds(4, 2, 3, 6, m), 0.0f);
    EXPECT_NEAR(logodds(0, 1, 1, 1, m), -80.0f, 1e-4);
    EXPECT_TRUE(std::isfinite(logodds(0, 1, 1, 1, 0)));

    EXPECT_EQ(nonzerosingle(0), 1e-9f);
    EXPECT_EQ(nonzerosingle(-3), 1e-9f);
    // NaN fails every ordered comparison, so a plain test for "zero or less" would let it through
    // as a divisor.
    EXPECT_EQ(nonzerosingle(std::numeric_limits<float>::quiet_NaN()), 1e-9f);
    EXPECT_EQ(nonzerosingle(0.5f), 0.5f);
    EXPECT_EQ(nonzerodouble(0), 1e-9);
    EXPECT_EQ(nonzerodouble(std::numeric_limits<double>::quiet_NaN()), 1e-9);
    EXPECT_EQ(nonzerodouble(2.0), 2.0);

    float a = 1, b = 2;
    swapsingle(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

TEST(HeadingTexts, ElementNumbersAndGroupLabels) {
    ModelArrays arrays;
    arrays.elemnumber = {0, 12, 7};
    EXPECT_EQ(elementnumber(arrays, 1), 12);
    EXPECT_EQ(elementnumber(arrays, 2), 7);
    // Index 3 is past the end and -1 before the start; both give 0 instead of reading outside the
    // array.
    EXPECT_EQ(elementnumber(arrays, 3), 0);
    EXPECT_EQ(elementnumber(arrays, -1), 0);

    // An entry is mark 1, facet, mark 2, group, mark 3, label, mark 4. The literals are split
    // after each mark because a hex escape takes in any hex digits that follow it.
    const std::string glabels = std::string("\x01") +
                                "1\x02"
                                "3\x03"
                                "Raters B\x04" +
                                "\x01"
                                "11\x02"
                                "1\x03"
                                "Tasks\x04";
    EXPECT_EQ(grouplabel(glabels, 1, 3), " [Raters B]");
    EXPECT_EQ(grouplabel(glabels, 11, 1), " [Tasks]");
    EXPECT_EQ(grouplabel(glabels, 1, 1), "");  // facet 11 is not facet 1
    EXPECT_EQ(grouplabel("", 1, 3), "");
    EXPECT_EQ(grouplabel("\x01"
                         "1\x02"
                         "3\x03"
                         "open",
                         1, 3),
              "");  // no end mark
}

// The first width is the name's and the second the number's. With 4 and 2, "Examinees" is cut to
// "Exam" in cell, while padded and wide keep the whole name.
TEST(HeadingTexts, ElementColumnHeadings) {
    Settings settings;
    settings.utf8encoded = "?";
    std::string cell, padded, wide;
    numheading(settings, 6, 4, "Raters", cell, padded, wide);
    EXPECT_EQ(cell, "Num  Raters ");
    EXPECT_EQ(padded, "Num  Raters ");
    EXPECT_EQ(wide, "Num  Raters       ");

    numheading(settings, 4, 2, "Examinees", cell, padded, wide);
    EXPECT_EQ(cell, "Nu Exam ");
    EXPECT_EQ(padded, "Nu Examinees ");
    EXPECT_EQ(wide, "Nu Examinees     ");

    // The strings still hold the last headings, so this also shows that a name width of 0 empties
    // all three.
    numheading(settings, 0, 4, "Raters", cell, padded, wide);
    EXPECT_EQ(cell + padded + wide, "");
}

// The position counts from 1 and moves past the comma of the fourth field: "-1,0,,x," takes 8
// characters, so the next call starts at 9. The third field comes back in capitals. At the end of
// the list the position is one past its last character, here 31 for 30 characters.
TEST(HeadingTexts, CategoryFieldsReadFourFieldsAtATime) {
    const std::string list = "-1,0,,x,Low,1,a,note,High,2,,,";
    std::int32_t position = 1;
    std::string f1, f2, f3, f4;
    categoryfields(position, list, f1, f2, f3, f4);
    EXPECT_EQ(f1 + "|" + f2 + "|" + f3 + "|" + f4, "-1|0||x");
    EXPECT_EQ(position, 9);
    categoryfields(position, list, f1, f2, f3, f4);
    EXPECT_EQ(f1 + "|" + f2 + "|" + f3 + "|" + f4, "Low|1|A|note");
    EXPECT_EQ(position, 22);
    categoryfields(position, list, f1, f2, f3, f4);
    EXPECT_EQ(f1 + "|" + f2 + "|" + f3 + "|" + f4, "High|2||");
    EXPECT_EQ(position, 31);

    position = 1;
    categoryfields(position, "a,b", f1, f2, f3, f4);  // fields without their commas
    EXPECT_EQ(f1 + "|" + f2 + "|" + f3 + "|" + f4, "a|b||");
    EXPECT_EQ(position, 4);
}

// NaN and the infinities count as 1 as well, but a negative scale is kept. userlogits takes off
// the mean and divides by the scale: (65 - 50) / 10 = 1.5, and with a scale of 0, (48.5 - 50) / 1
// = -1.5.
TEST(UserUnits, AUserScaleOfZeroCountsAsOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct { float uscale, factor; } cases[] = {{10, 10}, {-2.5f, -2.5f}, {0, 1}, {nan, 1}, {inf, 1}, {-inf, 1}};
    for (const auto& c : cases) EXPECT_EQ(userscale(c.uscale), c.factor) << c.uscale;
    Settings s;
    s.umean = 50;
    s.uscale = 10;
    EXPECT_DOUBLE_EQ(userlogits(s, 65), 1.5);
    s.uscale = 0;
    EXPECT_DOUBLE_EQ(userlogits(s, 48.5), -1.5);
}
