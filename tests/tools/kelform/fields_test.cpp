// Splitting keyword lines into keyword and fields, finding commands by their
// leading letters, reading content lines, and text-to-integer conversion.
#include "tools/kelform/fields.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace kelvor::kelform;

namespace {

// Feeds keyword lines, prefix lists, text streams and number texts to the parsing helpers and
// compares results word for word. Splitting takes a table of rows like this one; each row is run
// against a list filled with old text, so leftovers would show. The keyword lands in slot 0 and
// the fields from slot 1 on, and the caller's line is changed in place, which is why it is
// compared too. The remaining checks are independent of each other and share no state.
struct SplitCase {
    const char* line;
    bool specification;
    const char* keyword;
    std::vector<std::string> fields;
    const char* rest;  // the caller's line afterwards
};

}  // namespace

TEST(Splitkeyline, KeywordAndFields) {
    // With the flag off, text before an equals sign becomes the keyword unless a comma comes
    // first, as in "a,b=c". With it on, the caller's line stays whole, and "1 = Anne" gives two
    // fields and no keyword. Inner empty fields are kept, trailing ones dropped: "1, , 3" counts
    // 3, "1, , ," counts 1.
    const SplitCase cases[] = {
        {"A = 3, 4", false, "A", {"3", "4"}, " 3, 4"},
        {"1,2,3", false, "", {"1", "2", "3"}, "1,2,3"},
        {"a,b=c", false, "", {"a", "b=c"}, "a,b=c"},
        {"$ENDIF", false, "$ENDIF", {}, ""},
        {"12", false, "", {"12"}, "12"},
        {"Title = \"x, y\", c", false, "Title", {"\"x, y\"", "c"}, " \"x, y\", c"},
        {"A = \"x, y", false, "A", {"\"x, y"}, " \"x, y"},
        {"A = 1, , ,", false, "A", {"1"}, " 1, , ,"},
        {"A = 1, , 3", false, "A", {"1", "", "3"}, " 1, , 3"},
        {"T = \"a\tb\"\t, c", false, "T", {"\"a\tb\"", "c"}, " \"a\tb\" , c"},
        {"$X \"a b\"", false, "$X \"xxx\"", {}, ""},
        {"Facets = 3", true, "Facets", {"3"}, "Facets = 3"},
        {"1 = Anne", true, "", {"1", "Anne"}, "1 = Anne"},
        {" , , ", false, "", {}, " , , "},
    };
    for (const SplitCase& c : cases) {
        FieldList fields;
        fields.fill("old");
        int count = kMaxField;
        std::string line = c.line;
        EXPECT_EQ(splitkeyline(count, line, fields, c.specification), "") << c.line;
        EXPECT_EQ(fields[0], c.keyword) << c.line;
        ASSERT_EQ(count, static_cast<int>(c.fields.size())) << c.line;
        for (int k = 1; k <= count; ++k) EXPECT_EQ(fields[k], c.fields[k - 1]) << c.line;
        // The slot after the last field must be blank, since it held "old" before the call and
        // callers may read past the count.
        EXPECT_EQ(fields[count + 1], "") << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
    }
}

TEST(Splitkeyline, MoreThan255FieldsIsAnError) {
    FieldList fields;
    int count = 0;
    std::string full = "A = 1";
    for (int k = 2; k <= 255; ++k) full += "," + std::to_string(k);
    std::string line = full;
    EXPECT_EQ(splitkeyline(count, line, fields, false), "");
    EXPECT_EQ(count, 255);
    EXPECT_EQ(fields[255], "255");

    // The 256th field gives the message, yet the count stays at 255.
    line = full + ",256";
    EXPECT_EQ(splitkeyline(count, line, fields, false), "More than 255 fields");
    EXPECT_EQ(count, 255);
    // Empty fields beyond the list would be dropped anyway.
    line = full + ", , ,";
    EXPECT_EQ(splitkeyline(count, line, fields, false), "");
}

TEST(Findprefix, FirstEntryWins) {
    // Results are 1-based and 0 means no match. An entry must be a prefix of the text, so "$ELSE"
    // passes over "$ELSEIF"; the empty entry is skipped, or it would match everything. "$ENDIF"
    // falls through to "$E" at 4.
    const std::vector<std::string> list = {"$ELSEIF", "", "$ELSE", "$E"};
    EXPECT_EQ(findprefix("$ELSEIF", list), 1);
    EXPECT_EQ(findprefix("$ELSE", list), 3);
    EXPECT_EQ(findprefix("$ENDIF", list), 4);
    EXPECT_EQ(findprefix("", list), 0);
    EXPECT_EQ(findprefix("$else", list), 0);
}

TEST(Nextkeyline, SkipsCommentsAndEmptyLines) {
    std::istringstream in("; comment\r\n\r\n  Facets = 2 ; number\r\nX = \";\"\tY ; c\nlast");
    std::string raw, content;
    std::int32_t counter = 0;
    nextkeyline(in, raw, content, counter);
    EXPECT_EQ(content, "Facets = 2");
    EXPECT_EQ(raw, "  Facets = 2 ; number");
    EXPECT_EQ(counter, 3);
    nextkeyline(in, raw, content, counter);
    EXPECT_EQ(content, "X = \";\" Y");
    nextkeyline(in, raw, content, counter);
    EXPECT_EQ(content, "last");
    EXPECT_EQ(counter, 5);
    // At the end of input the content is empty and the counter stands still. Blank lines are
    // skipped, so empty content can only mean the end.
    nextkeyline(in, raw, content, counter);
    EXPECT_EQ(content, "");
    EXPECT_EQ(counter, 5);
}

TEST(Readtextline, LinesEndAtCrLfCrOrLf) {
    std::istringstream in("a\r\nb\rc\nd");
    std::vector<std::string> lines;
    std::string line;
    while (readtextline(in, line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(TextNumbers, HalvesAwayFromZeroWithinRange) {
    struct Case {
        const char* text;
        long long roundedint32;
        int roundedint16;
    };
    // Text that is no number or does not fit gives 0. Rounding decides the fit: 32767.4 becomes
    // 32767 and fits 16 bits, while 32767.6 becomes 32768 and fits only 32.
    const Case cases[] = {
        {"2.5", 3, 3},
        {"-2.5", -3, -3},
        {"-2", -2, -2},
        {"32767.4", 32767, 32767},
        {"32767.6", 32768, 0},
        {"-32768", -32768, -32768},
        {"40000", 40000, 0},
        {"abc", 0, 0},
        {"1e3", 1000, 1000},
        {"1D2", 100, 100},
        {" - 7", -7, -7},
        {"&HFF", 255, 255},
        {"&o17", 15, 15},
        {"2147483647", 2147483647, 0},
        {"2147483648", 0, 0},
        {"\"12\"", 0, 0},
        {"", 0, 0},
        {"1\n2", 12, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundedint32(c.text), c.roundedint32) << c.text;
        EXPECT_EQ(roundedint16(c.text), c.roundedint16) << c.text;
    }
}
