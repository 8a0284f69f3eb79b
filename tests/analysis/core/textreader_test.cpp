/*
 * Reads small files back through TextFiles and compares the lines, so the rules for line ends, the
 * byte order mark and file numbers are pinned down from outside. A caller opens a number, reads
 * until atend and then closes it.
 */
#include "analysis/state/textreader.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "tests/support/scratch.h"

using namespace kelvor;

namespace {
// Returns the lines of a file holding exactly these bytes. The optional result is 1 when the file
// is at its end before any read.
std::vector<std::string> readAll(const std::string& bytes, std::size_t* endAfterOpen = nullptr) {
    std::string dir = test::scratchfolder();
    std::string path = dir + "/f.txt";
    test::writefile(path, bytes);
    TextFiles files;
    EXPECT_EQ(files.utf8open(3, path), TextFiles::OpenResult::ok);
    if (endAfterOpen != nullptr) *endAfterOpen = files.atend(3) ? 1 : 0;
    std::vector<std::string> lines;
    while (!files.atend(3)) {
        std::string line;
        EXPECT_TRUE(files.utf8read(3, line));
        lines.push_back(line);
    }
    files.utf8close(3);
    std::filesystem::remove_all(dir);
    return lines;
}
}  // namespace

TEST(TextReader, LineEndsByteOrderMarkAndLastLine) {
    using L = std::vector<std::string>;
    struct Case {
        std::string bytes;
        L lines;
    };
    // CR, LF, CR LF and LF CR each end one line, so in "x\r\r\ny" the first CR ends x and the pair
    // ends an empty line. A final line end adds no further line. A file with only the byte order
    // mark still gives one empty line, unlike an empty file.
    const Case cases[] = {
        {"a\r\nb\rc\n\rd\n", {"a", "b", "c", "d"}},
        {"x\r\r\ny", {"x", "", "y"}},
        {"last line", {"last line"}},
        {"one\n", {"one"}},
        {"one\n\n", {"one", ""}},
        {"\xEF\xBB\xBFhead\nnext", {"head", "next"}},
        {"\xEF\xBB\xBF", {""}},
        {"caf\xC3\xA9\n", {"caf\xC3\xA9"}},
    };
    for (const Case& c : cases) EXPECT_EQ(readAll(c.bytes), c.lines);

    std::size_t endAtOnce = 0;
    EXPECT_TRUE(readAll("", &endAtOnce).empty());
    EXPECT_EQ(endAtOnce, 1u);
}

// About 389,000 bytes with varying line lengths, so pairs fall at many different offsets. A pair
// split by a buffer refill and taken as two ends would show up as an extra empty line.
TEST(TextReader, PairsAcrossTheReadBufferAreOneLineEnd) {
    std::string bytes;
    std::vector<std::string> expected;
    for (int i = 0; i < 40000; ++i) {
        std::string line = std::string(static_cast<std::size_t>(i % 7), 'x') + std::to_string(i);
        bytes += line + (i % 2 ? "\r\n" : "\n\r");
        expected.push_back(line);
    }
    EXPECT_EQ(readAll(bytes), expected);
}

TEST(TextReader, MissingFileIsNotCreatedAndNumbersAreNotReusedWhileOpen) {
    std::string dir = test::scratchfolder();
    TextFiles files;
    std::string error;
    // The failed open must leave number 3 free, as the next open uses it again.
    EXPECT_EQ(files.utf8open(3, dir + "/absent.txt", &error), TextFiles::OpenResult::failed);
    EXPECT_FALSE(std::filesystem::exists(dir + "/absent.txt"));
    test::writefile(dir + "/a.txt", "a\n");
    ASSERT_EQ(files.utf8open(3, dir + "/a.txt"), TextFiles::OpenResult::ok);
    EXPECT_EQ(files.utf8open(3, dir + "/a.txt", &error), TextFiles::OpenResult::inuse);
    EXPECT_NE(error.find("utf8open unexpected file number: "), std::string::npos);
    EXPECT_EQ(files.utf8grow(), 30);
    EXPECT_EQ(files.utf8grow(), 31);
    std::string line;
    EXPECT_FALSE(files.utf8read(7, line));
    std::filesystem::remove_all(dir);
}
