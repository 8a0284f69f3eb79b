// Splitting specification lines into keyword and values.
#include "analysis/spec/splitspec.h"

#include <gtest/gtest.h>

using namespace kelvor;

namespace {
// Collects what splitspec hands back for one line. The keyword lands in fields[0] and the values
// follow from fields[1], so count is the index of the last value and not the size of the vector.
struct Split {
    std::int32_t count = 0;
    std::vector<std::string> fields;
    // Highest index of fields, one less than its size. It starts at 255 and is passed by name
    // because splitspec raises it when a line needs more room.
    std::int32_t bound = 255;
};
// Takes the line by value because splitspec rewrites the string it is given, so the caller's text
// survives for the failure messages.
Split split(std::string line) {
    Split s;
    splitspec(line, s.count, s.fields, s.bound, static_cast<char>(255));
    return s;
}
}  // namespace

TEST(SplitSpec, KeywordAndValues) {
    using V = std::vector<std::string>;
    struct Case {
        std::string line;
        std::string keyword;
        V values;
    };
    // A line that opens with a digit, a quote, an asterisk or an accented letter has an empty
    // keyword, and its first piece becomes value 1: "1 = Ana" gives "1" and "Ana". The last value
    // loses its quotes while earlier ones keep theirs. The literal with \xff is written in two
    // parts because the 3 would otherwise be read as a further hex digit.
    const Case cases[] = {
        {"Facets = 3", "Facets", {"3"}},
        {"Facets,3", "Facets", {"3"}},
        {"Facets\t3", "Facets", {"3"}},
        {"Facets\xff"
         "3",
         "Facets",
         {"3"}},
        {"  facets  =  3  ", "facets", {"3"}},
        {"Labels=", "Labels", {""}},
        {"Labels", "Labels", {}},
        {"*", "", {"*"}},
        {"", "", {}},
        {"1 = Ana", "", {"1", "Ana"}},
        {"\"Quoted\" = x", "", {"\"Quoted\"", "x"}},
        {"\xc3\xa9t\xc3\xa9 = 1", "", {"\xc3\xa9t\xc3\xa9", "1"}},
        {"Title = Rater study, day 1", "Title", {"Rater study", "day 1"}},
        {"Title = \"a, b\"", "Title", {"\"a", "b"}},
        {"Title = 'Essays'", "Title", {"Essays"}},
        {"Missing = \"9\", \"99\"", "Missing", {"\"9\"", "99"}},
        {"Facets=3,,4", "Facets", {"3", "", "4"}},
    };
    for (const Case& c : cases) {
        Split s = split(c.line);
        EXPECT_EQ(s.fields[0], c.keyword) << c.line;
        // Stops the test on a wrong count, since the loop below indexes fields by the expected
        // number of values.
        ASSERT_EQ(s.count, static_cast<std::int32_t>(c.values.size())) << c.line;
        for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(s.fields[i + 1], c.values[i]) << c.line;
        // The entry after the last value must exist and be empty.
        EXPECT_EQ(s.fields[static_cast<std::size_t>(s.count) + 1], "") << c.line;
    }
}

TEST(SplitSpec, LineIsRewrittenWithCommas) {
    std::string line = "  Facets = 3\t4  ";
    std::int32_t count = 0, bound = 255;
    std::vector<std::string> fields;
    splitspec(line, count, fields, bound, static_cast<char>(255));
    // The outer blanks go, and the equals sign and the tab each become a comma. The blanks around
    // the equals sign stay, as does the one that ends up before the 3.
    EXPECT_EQ(line, "Facets , 3,4");
}

TEST(SplitSpec, AtMost32000ValuesThenTheRestOfTheLine) {
    std::string line = "Data";
    for (int i = 1; i <= 40000; ++i) line += "," + std::to_string(i);
    Split s = split(line);
    // The first 32000 values are split one by one and value 32001 takes everything that is left,
    // with its commas.
    ASSERT_EQ(s.count, 32001);
    EXPECT_EQ(s.fields[1], "1");
    EXPECT_EQ(s.fields[32000], "32000");
    EXPECT_EQ(s.fields[32001].substr(0, 12), "32001,32002,");
    EXPECT_EQ(s.fields[32001].substr(s.fields[32001].size() - 6), ",40000");
    // The bound grows 11 entries at a time past the count.
    EXPECT_GE(s.bound, 32001);
    EXPECT_LE(s.bound, 32011);
    // Together with the two limits above this allows one bound only: 255 + 2886 * 11 = 32001, as
    // the next step would be 32012.
    EXPECT_EQ((s.bound - 255) % 11, 0);
    EXPECT_EQ(s.fields.size(), static_cast<std::size_t>(s.bound) + 1);
}
