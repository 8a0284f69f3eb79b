// The hand-over file's lines: line ends, byte-order mark, encodings, and the
// count of lines left that readers check their counts against.
#include <gtest/gtest.h>

#include "tests/support/scratch.h"
#include "tools/graphs/handover/linesource.h"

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
        {"1\n2", {"1", "2"}},            // no line end after the last line
        {"1\r\n\r\n3\n", {"1", "", "3"}},  // an empty line counts
        {"\xEF\xBB\xBF" "3*\r\n", {"3*"}},
        {"a\rb\r\n", {"a\rb"}},           // only the CR before the LF is a line end
        {"", {}},
        {"\r\n", {""}},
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
