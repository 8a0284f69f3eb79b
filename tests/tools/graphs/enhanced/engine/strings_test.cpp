// The application's small text operations.
#include "tools/graphs/enhanced/engine/strings.h"

#include <gtest/gtest.h>

using namespace kelvor::plotmill64;

// Positions are turned into text so that one table can hold the results of all the functions.
TEST(Strings, OneTableOfTheTextOperations) {
    struct Case {
        std::string got, want;
    };
    // Positions count from 1, and 0 means not found. InStrReverse searches back from the given
    // position, -1 being the end: from 3 in "a.b.c" it sees "a.b" and returns 2. A longer match is
    // reported by its first character. Mid returns what is left when fewer characters remain than
    // asked for. Zero or negative counts give an empty text.
    const Case cases[] = {
        {std::to_string(InStrReverse(-1, "a.b.c", ".")), "4"},
        {std::to_string(InStrReverse(3, "a.b.c", ".")), "2"},
        {std::to_string(InStrReverse(-1, "a.b.c", "x")), "0"},
        {std::to_string(InStrReverse(-1, "abcABC", "b")), "5"},    // any case
        {std::to_string(InStrReverse(-1, "Élé.ment", ".")), "4"},  // characters, not bytes
        {std::to_string(InStrReverse(-1, "a..b", "..")), "2"},
        {trimtrailingzeros("2.500"), "2.5"},
        {trimtrailingzeros("3.000"), "3"},
        {trimtrailingzeros("10"), "10"},
        {trimtrailingzeros("100"), "100"},
        {trimtrailingzeros(" 10 "), " 10 "},  // no point: unchanged, not trimmed
        {trimtrailingzeros("0.0"), "0"},
        {trimtrailingzeros("1.20E+3"), "1.20E+3"},
        {trimtrailingzeros("-.50"), "-.5"},
        {stringbar(5, "ab"), "ababababab"},
        {stringbar(2, "0"), "00"},
        {stringbar(0, "0"), ""},
        {stringbar(-3, "0"), ""},
        {stringbar(7, "0"), "0000000"},
        {stringbar(4, ""), ""},
        {Reverse("abc"), "cba"},
        {Reverse("a"), "a"},
        {Reverse("Éa"), "aÉ"},
        {Space(3), "   "},
        {Space(0), ""},
        {Space(-2), ""},
        {Mid("A B C ", 5, 2), "C "},
        {Mid("A B", 3, 2), "B"},
        {Mid("A B", 4, 2), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// The argument is passed by reference and may be overwritten, so each call gets its own variable:
// three copies leave "ab" as it was, four replace it with the result.
TEST(Strings, RepeatStringLeavesTheCopiesInItsArgumentFromFourOn) {
    std::string three = "ab", four = "ab";
    EXPECT_EQ(RepeatString(3, three), "ababab");
    EXPECT_EQ(three, "ab");
    EXPECT_EQ(RepeatString(4, four), "abababab");
    EXPECT_EQ(four, "abababab");
}

// Blanks, tabs and both kinds of quote are taken off the two ends in any mixture until another
// character is met, so a text made only of them becomes empty.
TEST(Strings, Dequote) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {" \" ' \" ", ""},
        {"\"C:\\my files\\g.txt\"", "C:\\my files\\g.txt"},
        {"\"a b", "a b"},            // a leading quote alone
        {"'\" Girls \"'", "Girls"},  // an apostrophe and a double quote each side
        {"  a\"b  ", "a\"b"},        // a quote between letters stays
        {"\t'Boys'\t", "Boys"},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(dequote(text), want) << text;
}
