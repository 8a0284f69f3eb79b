/*
 * Checks how numbers become text for the reports and for output files. The number routines are
 * tried first, by tables of values with their exact texts, blanks included; the field routines
 * then wrap such texts either with a separator or to a fixed width. Rounding is the point to
 * watch: one routine lets an exact half go down, while the others round it up on the size of the
 * number. The tests share no state and need no run.
 */
#include "analysis/report/numbertexts.h"

#include <gtest/gtest.h>
#include <string>

#include "analysis/report/outputfields.h"

using namespace kelvor;

// A whole number comes without padding, while the form with a decimal keeps a leading place for
// the sign, blank when positive.
TEST(NumberTexts, WholeValuesAsTheyAreOthersWithOneDecimal) {
    EXPECT_EQ(wholeoronedecimal(3), "3");
    EXPECT_EQ(wholeoronedecimal(-4), "-4");
    EXPECT_EQ(wholeoronedecimal(2.25), " 2.2");
    EXPECT_EQ(wholeoronedecimal(2.26), " 2.3");
}

// In tenths, 2.25 is 22.5, and with just under .5 added it stays below 23 and is cut to 2.2. For
// 2.26 the sum is about 23.1, which gives 2.3.
TEST(NumberTexts, OneDecimalCutsAfterAddingJustUnderAHalf) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {2.25, " 2.2"}, {2.26, " 2.3"}, {3, " 3.0"},  {-2.25, "-2.2"},
        {0.04, " .0"},  {0.96, " 1.0"}, {1e20, ".0"},  // E notation gives ".0"
    };
    for (const Case& c : cases) EXPECT_EQ(onedecimal(c.value), c.text) << c.value;
}

// A half rounds up on the size, as in the report's columns: a file holds the
// value the report prints.
TEST(NumberTexts, DecimalsRoundHalvesAsTheReportDoes) {
    struct Case {
        float value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {0.05f, 2, ".05"},    {-0.05f, 2, "-.05"},  {1.234f, 2, "1.23"},
        {5, 0, "5."},         {0, 2, ".00"},        {0.125f, 2, ".13"},
        {0.375f, 2, ".38"},   {-1.5f, 2, "-1.50"},  {1000000, 2, "1000000.00"},
        {2000000, 0, "???."}, {2000000, 1, "??.?"}, {2000000, 2, "?.??"},
        {2000000, 3, ".???"}, {250000, 4, ".????"}, {0.12345f, 4, ".1235"},
        {2.25f, 1, "2.3"},    {3.125f, 2, "3.13"},  {-3.125f, 2, "-3.13"},
        {-0.125f, 2, "-.13"}, {-0.004f, 2, ".00"},  {0.5f, 0, "1."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decimalstext(c.value, static_cast<std::int16_t>(c.decimals)), c.text) << c.value << " " << c.decimals;
    EXPECT_EQ(twodecimals(0.05f), ".05");
    EXPECT_EQ(fourdecimals(0.5f), ".5000");
}

TEST(NumberTexts, PlainNumberAvoidsNegativeExponents) {
    struct Case {
        float value;
        const char* text;
    };
    // Small values are written out to six decimals with a leading 0, and what vanishes there
    // becomes "0". Large values keep their exponent.
    const Case cases[] = {
        {1.234e-5f, "0.000012"},
        {1.2e-5f, "0.000012"},
        {-1.2e-5f, "-0.000012"},
        {2.5f, "2.5"},
        {0.5f, ".5"},
        {1e-9f, "0"},
        {1e10f, "1E+10"},
        {-3, "-3"},
    };
    for (const Case& c : cases) EXPECT_EQ(plainnumber(c.value), c.text) << c.value;
}

// A blank as separator means fixed columns: ten characters, aligned right. Another separator is
// put directly after the unpadded text.
TEST(OutputFields, SeparatedOrFixedAsTheSeparatorSays) {
    EXPECT_EQ(intfield(7, "\t"), "7\t");
    EXPECT_EQ(intfield(7, " "), "         7");
    EXPECT_EQ(intfield(-7, " "), "        -7");
    EXPECT_EQ(longfield(123456, ","), "123456,");
    EXPECT_EQ(longfield(-123456, " "), "   -123456");
    // Text too long for the column loses its beginning, so the last ten characters remain.
    EXPECT_EQ(textfield("abcdefghijkl", " "), "cdefghijkl");
    EXPECT_EQ(textfield("ab", " "), "        ab");
    EXPECT_EQ(textfield("ab", ";"), "ab;");
    EXPECT_EQ(twodecimalfield(1.5f, "\t"), "1.50\t");
    EXPECT_EQ(twodecimalfield(1.5f, " "), "      1.50");
    // Here the separator goes in front of the number; the fixed form is the same as before.
    EXPECT_EQ(twodecimalfieldafterseparator(1.5f, ","), ",1.50");
    EXPECT_EQ(twodecimalfieldafterseparator(-1.5f, " "), "     -1.50");
    EXPECT_EQ(fourdecimalfield(0.5f, ","), ".5000,");
    EXPECT_EQ(fourdecimalfield(0.5f, " "), "     .5000");
    // Both forms round a half the same way (75/24 = 3.125 in a score file).
    EXPECT_EQ(realfield(2.25f, 1, ","), "2.3,");
    EXPECT_EQ(realfield(2.25f, 1, " "), "       2.3");
    EXPECT_EQ(twodecimalfield(75.0f / 24.0f, "\t"), "3.13\t");
    EXPECT_EQ(twodecimalfield(75.0f / 24.0f, " "), "      3.13");
}
