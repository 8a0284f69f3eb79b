// Scale-type codes, Arrange= codes, quote and separator codes.
#include "analysis/spec/valuecodes.h"

#include <gtest/gtest.h>

#include "analysis/spec/quotecodes.h"

using namespace kelvor;

TEST(ScaleTypeCode, TypesCountsAndLimits) {
    struct Case {
        const char* text;
        int error, type, count;
    };
    // Each row gives the text, the error, the type and the count. With the default of 9 passed
    // below, "R" and "R0" both give 9, while "B" and "B0" are refused for want of a number. Halves
    // round to the even neighbour, so "R2.5" gives 2 and "R3.5" gives 4. D gives 1 and P gives 255
    // whatever number follows.
    const Case cases[] = {
        {"R", 0, 0, 9},    {"R12", 0, 0, 12}, {"r4", 0, 0, 4},     {"R0", 0, 0, 9},    {"B0", 6, 0, 0},
        {"B", 6, 0, 0},    {"B3", 0, 1, 3},   {"D5", 0, 1, 1},     {"D", 0, 1, 1},     {"M", 0, -1, -1},
        {"P3", 0, 2, 255}, {"R300", 6, 0, 0}, {"R255", 0, 0, 255}, {"R2.5", 0, 0, 2},  {"R3.5", 0, 0, 4},
        {"R-2", 6, 0, 0},  {"X", 6, 0, 0},    {"", 6, 0, 0},       {"R1E+9", 6, 0, 0},
    };
    for (const Case& c : cases) {
        ScaleKind type = ScaleKind::ratingscale;
        std::int16_t count = 0;
        // The last two arguments are the count used when R has no number or zero, and the largest
        // count allowed, so "R255" passes and "R300" gives error 6.
        int error = scaletypecode(c.text, type, count, 9, 255);
        EXPECT_EQ(error, c.error) << c.text;
        // Type and count are compared only on success, so the test fixes nothing about their
        // contents after an error.
        if (error == 0) {
            EXPECT_EQ(type, static_cast<ScaleKind>(c.type)) << c.text;
            EXPECT_EQ(count, c.count) << c.text;
        }
    }
}

TEST(ArrangeParse, CodesKeepTheirOrderAndGetN) {
    struct Case {
        std::vector<std::string> values;
        int error;
        const char* result;
    };
    // A missing N is added and a given n keeps its case, so "m" gives "mN" but "fn" stays. Repeats
    // of a letter in the same case are dropped: "mMm" gives "mMN". An empty value adds nothing,
    // and if no other value follows the result is a bare "N".
    const Case cases[] = {
        {{"2mN", "fN"}, 0, "2mN,fN"},
        {{"m"}, 0, "mN"},
        {{"(2) a"}, 0, "2aN"},
        {{"mM"}, 0, "mMN"},
        {{"mMm"}, 0, "mMN"},
        {{"fn"}, 0, "fn"},
        {{"", "m"}, 0, "mN"},
        {{""}, 0, "N"},
        {{"2m3"}, 32, ""},
        {{"x"}, 32, ""},
    };
    for (const Case& c : cases) {
        // Entry 0 is the keyword's place, so the values start at index 1 as they do after
        // splitspec.
        std::vector<std::string> fields{""};
        fields.insert(fields.end(), c.values.begin(), c.values.end());
        std::string result;
        int error = arrangeparse(result, fields, static_cast<std::int32_t>(c.values.size()));
        EXPECT_EQ(error, c.error) << c.values[0];
        if (error == 0) {
            EXPECT_EQ(result, c.result) << c.values[0];
        }
    }
}

TEST(QuoteCodes, CharactersAndNames) {
    struct Case {
        const char* setting;
        const char* quote;
        const char* name;
    };
    // The name is looked up from the character and not from the setting, so "Double" and "quote"
    // share one name. A character without a name of its own, such as the bar, is shown as itself.
    const Case cases[] = {
        {"Double", "\"", "Double-quotes"},
        {"quote", "\"", "Double-quotes"},
        {"Apostrophe", "'", "Apostrophes"},
        {"Comma", ",", "Commas"},
        {"Semicolon", ";", "Semicolons"},
        {"Blank", " ", "Blanks"},
        {"N", "", ""},
        {"", "", ""},
        {"|", "|", "|"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quotechar(c.setting), c.quote) << c.setting;
        EXPECT_EQ(quotename(quotechar(c.setting)), c.name) << c.setting;
    }
}

TEST(SeparatorCodes, CharactersAndNames) {
    struct Case {
        const char* setting;
        const char* separator;
        const char* name;
    };
    // "N", "Blank", "Fixed" and an empty setting all give a blank, which is named "Fixed" here,
    // whereas quotename calls the same character "Blanks".
    const Case cases[] = {
        {"Tab", "\t", "Tabs"},    {"Yes", ",", "Commas"}, {"Comma", ",", "Commas"},
        {"S", ";", "Semicolons"}, {"N", " ", "Fixed"},    {"Blank", " ", "Fixed"},
        {"Fixed", " ", "Fixed"},  {"", " ", "Fixed"},     {"|", "|", "|"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(separatorchar(c.setting), c.separator) << c.setting;
        EXPECT_EQ(separatorname(separatorchar(c.setting)), c.name) << c.setting;
    }
    // No setting in the table yields an empty separator, so its name is checked on its own.
    EXPECT_EQ(separatorname(""), "Fixed");
}
