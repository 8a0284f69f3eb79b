/*
 * Checks how the text of one model term turns into numbers. Tables of cases go through
 * normaliseterm, which returns an error number and fills a ModelTerm with the cleaned text, the
 * range and the hash mark. Its building blocks are then tried alone: posnumber for one number, and
 * rangeparse for a pair joined by a hyphen or an underscore. Error 0 means accepted and 23 means
 * refused.
 */
#include "analysis/spec/modelterm.h"

#include <gtest/gtest.h>

using namespace kelvor;

TEST(ModelTerm, NormalisedTextsAndRanges) {
    struct Case {
        std::string term, normalised;
        std::int32_t low, high;
        bool hash;
    };
    const Case cases[] = {
        {"?B", "?B", -1, 0, false},  {"B", "", -1, 0, false},  // a lower-case b, upper-cased before
        {"-", "", -1, 0, false},     {"", "", -1, 0, false},
        {"X", "X", -2, 0, false},    {"XB", "X", -2, 0, false},
        {"3_7", "3-7", 3, 7, false}, {"7-3", "7-3", 3, 7, false},
        {"#", "#", -1, 0, true},     {"-2", "-2", 2, 2, false},
        {"2-A", "2", 2, 2, false},  // the text after the hyphen is no number
        {"2-", "2", 2, 2, false},   // a hyphen at the end names no range
        {"?$", "?", -1, 0, false},   {"$", "$", -1, 0, false},
        {"?5", "?", -1, 0, false},  // "?" takes any element: no number read
        {"@5", "@5", 5, 5, false},   {"#12", "#12", 12, 12, true},
        {"-?", "-?", -1, 0, false},  {"5B", "5B", 5, 5, false},
        {"2.5", "2", 2, 2, false},                                // halves to the even neighbour
        {"3.5", "4", 4, 4, false},   {"ITEM", "", -1, 0, false},  // a label is not an element number here
        {"  4 ", "4", 4, 4, false},  {"2147483646", "2147483646", 2147483646, 2147483646, false},
    };
    for (const Case& c : cases) {
        ModelTerm r;
        EXPECT_EQ(normaliseterm(c.term, r), 0) << c.term;
        EXPECT_EQ(r.normalised, c.normalised) << c.term;
        EXPECT_EQ(r.low, c.low) << c.term;
        EXPECT_EQ(r.high, c.high) << c.term;
        EXPECT_EQ(r.hash, c.hash) << c.term;
    }
}

TEST(ModelTerm, NumbersBeyondTheElementRangeAreRefused) {
    // 2147483647 would fit the 32-bit integer but is refused, so 2147483646, the last case of the
    // table above, is the highest element number.
    for (const std::string term : {"99999999999", "2147483647", "1-2147483647", "3_99999999999"}) {
        ModelTerm r;
        EXPECT_EQ(normaliseterm(term, r), 23) << term;
        // In "1-2147483647" the 1 is good by itself, yet low keeps its -1: a refused term leaves
        // no half-read range behind.
        EXPECT_EQ(r.low, -1) << term;
    }
}

TEST(PosNumber, WholeNumbersZeroAndAbove) {
    struct Case {
        std::string text;
        std::int32_t value;
        std::int16_t error;
    };
    const Case cases[] = {
        {"2.5", 2, 0}, {"3.5", 4, 0}, {"17", 17, 0},  {"0", 0, 0},
        {"A5", 0, 23}, {"", 0, 23},   {"-3", -3, 23}, {"99999999999", 0, 23},
    };
    for (const Case& c : cases) {
        // Starts at a value that is no expected result, so a call that failed to set the error
        // would show.
        std::int16_t error = -7;
        EXPECT_EQ(posnumber(c.text, error), c.value) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(RangeParse, NumbersRangesAndRefusals) {
    std::string text = "5_9";
    std::int32_t first = -1, last = -1;
    std::int16_t error = -1;
    rangeparse(text, first, last, error);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 9);
    EXPECT_EQ(error, 0);
    // The text is changed in place: the underscore comes back as a hyphen.
    EXPECT_EQ(text, "5-9");

    text = "-5";
    rangeparse(text, first, last, error);
    EXPECT_EQ(error, 23);  // nothing before the hyphen

    text = "0";
    rangeparse(text, first, last, error);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(error, 0);

    text = "4-x";
    rangeparse(text, first, last, error);
    // The first number is stored before the second part is refused, so the error has to be looked
    // at before the range is used.
    EXPECT_EQ(first, 4);
    EXPECT_EQ(error, 23);
}
