// The hand-over file's lines: line ends, byte-order mark, encodings, and the
// count of lines left that readers check their counts against.
#include "tools/graphs/handover/linesource.h"

#include <gtest/gtest.h>

#include "tests/support/scratch.h"

using kelvor::graphs::LineSource;

namespace {

std::vector<std::string> all(LineSource& source) {
    std::vector<std::string> lines;
    std::string line;
    while (source.next(line)) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(LineSource, LineEndsByteOrderMarkAndEncodings) {
    using V = std::vector<std::string>;
    struct Case {
        std::string bytes;
        V lines;
    };
    const Case cases[] = {
        {"1\r\n2\r\n", {"1", "2"}},
        {"1\n2\n", {"1", "2"}},
        {"1\n2", {"1", "2"}},              // no line end after the last line
        {"1\r\n\r\n3\n", {"1", "", "3"}},  // an empty line counts
        {"\xEF\xBB\xBF"
         "3*\r\n",
         {"3*"}},
        // A CR ends a line too, alone or with the LF after it.
        {"1\r2\r", {"1", "2"}},
        {"1\r2", {"1", "2"}},
        {"1\r\r3\r", {"1", "", "3"}},
        {"a\rb\r\n", {"a", "b"}},
        {"1\r\n2\n3\r4", {"1", "2", "3", "4"}},  // mixed in one file
        {"1\n\r2", {"1", "", "2"}},              // an LF then a CR: two line ends
        {"\xEF\xBB\xBF"
         "3*\r4*\r",
         {"3*", "4*"}},
        {"", {}},
        {"\r\n", {""}},
        {"\r", {""}},
        // UTF-8 stays; a line that is not UTF-8 is Windows-1252.
        {"\xC3\x89l\xC3\xA9ment 7\r\n\xC9l\xE9ment 8\r\n\x80 \x93x\x94\n", {"Élément 7", "Élément 8", "€ “x”"}},
    };
    for (const Case& c : cases) {
        LineSource source(c.bytes);
        EXPECT_EQ(source.linecount(), c.lines.size()) << c.bytes;
        EXPECT_EQ(all(source), c.lines) << c.bytes;
    }
}

TEST(LineSource, CountsTheLinesLeftAndEndsWithAnEmptyLine) {
    LineSource source(std::string("a\nb\nc\n"));
    EXPECT_EQ(source.linesleft(), 3u);
    std::string line;
    ASSERT_TRUE(source.next(line));
    EXPECT_EQ(source.linenumber(), 1u);
    EXPECT_EQ(source.linesleft(), 2u);
    source.next(line);
    source.next(line);
    EXPECT_TRUE(source.atend());
    line = "kept?";
    EXPECT_FALSE(source.next(line));
    EXPECT_EQ(line, "");
}

TEST(LineSource, OpensAFileAndRefusesAMissingOne) {
    const std::string dir = kelvor::test::scratchfolder();
    kelvor::test::writefile(dir + "/g.txt", "1\r\n2\r\n");
    LineSource source;
    ASSERT_TRUE(source.open(dir + "/g.txt"));
    EXPECT_EQ(all(source), (std::vector<std::string>{"1", "2"}));
    EXPECT_FALSE(source.open(dir + "/missing.txt"));
    EXPECT_TRUE(source.atend());
    std::filesystem::remove_all(dir);
}

TEST(LineSource, LabelsAreCutToWhatTheGraphsShowOnACharactersStart) {
    using kelvor::graphs::kLongestLabel;
    using kelvor::graphs::shownlabel;
    const std::string e = "\xC3\xA9", emoji = "\xF0\x9F\x98\x80";
    std::string accented = "x";  // é then straddles the limit: 1 + 2·999 = 1999, the next é ends at 2001
    for (int i = 0; i < 1500; ++i) accented += e;
    std::string emojis = "xy";  // 2 + 4·499 = 1998; the next emoji ends at 2002
    for (int i = 0; i < 600; ++i) emojis += emoji;
    struct Case {
        std::string line;
        std::size_t kept;
    };
    const Case cases[] = {
        {"Agree", 5},
        {std::string(kLongestLabel, 'a'), kLongestLabel},
        {std::string(kLongestLabel + 1, 'a'), kLongestLabel},
        {std::string(1000000, 'a'), kLongestLabel},
        {accented, 1999},
        {emojis, 1998},
    };
    for (const Case& c : cases) {
        const std::string kept = shownlabel(c.line);
        EXPECT_EQ(kept.size(), c.kept);
        EXPECT_EQ(kept, c.line.substr(0, c.kept));
    }
}
