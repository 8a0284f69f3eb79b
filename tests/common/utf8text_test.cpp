#include "common/utf8text.h"

#include <gtest/gtest.h>

using namespace kelvor;

namespace {
// Two CJK ideographs (lead bytes 228 and 230) and an accented e (2 bytes).
const std::string kZhong = "\xE4\xB8\xAD";
const std::string kWen = "\xE6\x96\x87";
const std::string kEacute = "\xC3\xA9";
}  // namespace

TEST(Utf8Text, IsUtf8FollowsTheSettingAndTheText) {
    struct Case {
        std::string text, setting;
        bool utf8;
    };
    const Case cases[] = {
        {"abc", "Y", false},    // pure ASCII never counts
        {"ab\xE9", "?", true},  // cut-off sequence at the end counts as complete
        {"caf" + kEacute, "?", true},
        {"caf\xE9 x", "?", false},  // a blank cannot continue a sequence
        {"a\x80", "?", false},      // 128 cannot lead
        {"a\xF5\x80\x80\x80", "?", false},
        {"caf" + kEacute, "N", false},
        {"a\x80", "Y", true},
    };
    for (const Case& c : cases) EXPECT_EQ(isutf8(c.text, c.setting), c.utf8) << c.text;
}

TEST(Utf8Text, WidthCountsCharactersAndWideIdeographs) {
    EXPECT_EQ(utf8width(kZhong + kWen + "a", "?"), 5);  // 3.6 + 1 = 4.6
    EXPECT_EQ(utf8width("caf" + kEacute, "?"), 4);
    EXPECT_EQ(utf8width("caf" + kEacute, "N"), 5);  // bytes when not UTF-8
    EXPECT_EQ(utf8width(kZhong + kZhong + kZhong + kZhong + kZhong, "?"), 9);
    EXPECT_EQ(utf8width("", "?"), 0);
}

TEST(Utf8Text, PadCutsAndFillsInDisplayColumns) {
    EXPECT_EQ(utf8pad(kZhong, 1, "?"), " ");  // 1.8 - 0.5 > 1: a blank instead
    EXPECT_EQ(utf8pad(kZhong + kWen, 3, "?"), kZhong + " ");
    EXPECT_EQ(utf8pad("abc", 5, "?"), "abc  ");
    EXPECT_EQ(utf8pad("abcdef", 4, "?"), "abcd");
    EXPECT_EQ(utf8pad("caf" + kEacute + "x", 4, "?"), "caf" + kEacute);
    EXPECT_EQ(utf8pad("caf" + kEacute, 6, "?"), "caf" + kEacute + "  ");
    EXPECT_EQ(utf8pad("caf" + kEacute, 4, "N"), "caf\xC3");  // bytes when not UTF-8
    EXPECT_EQ(utf8pad("abc", 0, "?"), "");
    EXPECT_EQ(utf8pad("abc", -2, "?"), "");
}

TEST(Utf8Text, SubstituteReplacesCharactersAndStopsAtBadCodes) {
    EXPECT_EQ(utf8substitute("ab\x96"
                             "cd",
                             "Y", "."),
              "ab");
    EXPECT_EQ(utf8substitute("caf" + kEacute + "!", "?", "?"), "caf?!");
    EXPECT_EQ(utf8substitute(kZhong + "x", "?", "[]"), "[]x");
    EXPECT_EQ(utf8substitute("a\xC3", "Y", "."), "a");  // the text ends inside a character
    EXPECT_EQ(utf8substitute("abc", "Y", "."), "abc");
    EXPECT_EQ(utf8substitute("caf" + kEacute, "N", "."), "caf" + kEacute);
}

TEST(Utf8Text, CaseChangesOnlyAsciiLetters) {
    EXPECT_EQ(asciiupper("caf" + kEacute + " abz{"), "CAF" + kEacute + " ABZ{");
    EXPECT_EQ(asciilower("CAF\xC3\x89 AZ@"), "caf\xC3\x89 az@");
}

TEST(Utf8Text, WellFormedUtf8AndCodePage1252) {
    EXPECT_TRUE(isvalidutf8("abc"));
    EXPECT_TRUE(isvalidutf8(kZhong + kEacute + "\xF0\x9F\x98\x80"));
    EXPECT_FALSE(isvalidutf8("\xC9l"));              // 1252 É
    EXPECT_FALSE(isvalidutf8("\xC0\xAF"));           // overlong "/"
    EXPECT_FALSE(isvalidutf8("\xED\xA0\x80"));       // a surrogate
    EXPECT_FALSE(isvalidutf8(kZhong.substr(0, 2)));  // cut short
    EXPECT_EQ(cp1252toutf8("\xC9l\x80\x81\x9F"), "Él€\xC2\x81Ÿ");
    // Mixed: the well-formed sequence stays, the lone byte is 1252.
    EXPECT_EQ(mixedtoutf8(kEacute + "\xE9"), "éé");
}

TEST(Utf8Text, PrefixCutsKeepWholeCharacters) {
    EXPECT_EQ(utf8prefix("Zoë", 3), "Zo");
    EXPECT_EQ(utf8prefix("Zoë", 4), "Zoë");
    EXPECT_EQ(utf8prefix("abcdef", 4), "abcd");
    EXPECT_EQ(utf8prefix("", 4), "");
}
