// What both graph programs write when they copy a graph out: the temporary
// names, the data text of a grid, and R's start-up script pieces.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/scratch.h"
#include "tools/graphs/exports/exporttext.h"
#include "tools/graphs/exports/rprofile.h"
#include "tools/graphs/exports/tempnames.h"

namespace fs = std::filesystem;

namespace kelvor::graphs {
namespace {

using TemporaryFiles = test::ScratchFolderTest;

TEST_F(TemporaryFiles, NamesCountOnAndSkipWhatIsTaken) {
    TemporaryNames names("2573");
    EXPECT_EQ(names.MakeTemporaryFile(dir, "ZP", ".txt"), dir + "/ZP257301.txt");
    EXPECT_EQ(names.MakeTemporaryFile(dir, "ZP", ".bat"), dir + "/ZP257302.bat");
    struct stat info {};
    ASSERT_EQ(::stat((dir + "/ZP257301.txt").c_str(), &info), 0);  // created, for us only
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    test::writefile(dir + "/ZP257303.txt", "someone else's");
    EXPECT_EQ(names.MakeTemporaryFile(dir, "ZP", ".txt"), dir + "/ZP257304.txt");
    EXPECT_EQ(names.nextfile(), 4);
    EXPECT_EQ(test::readfile(dir + "/ZP257303.txt"), "someone else's");
    while (names.nextfile() < 99) names.MakeTemporaryFile(dir, "ZP", ".txt");
    EXPECT_EQ(names.MakeTemporaryFile(dir, "ZP", ".txt"), dir + "/ZP2573100.txt");  // no wrap to 00
    EXPECT_EQ(names.MakeTemporaryFile(dir + "/missing", "ZP", ".txt"), "");

    TemporaryNames drawn;
    const std::string name = drawn.MakeTemporaryFile(dir, "ZP", ".txt");
    ASSERT_EQ(drawn.randomnumber().size(), 4u);
    EXPECT_TRUE(std::all_of(drawn.randomnumber().begin(), drawn.randomnumber().end(), ::isdigit));
    EXPECT_EQ(name, dir + "/ZP" + drawn.randomnumber() + "01.txt");
}

TEST_F(TemporaryFiles, KillfileRemovesOnlyANamedFile) {
    test::writefile(dir + "/a", "x");
    killfile("   ");
    killfile(dir);  // a folder is no file
    killfile(dir + "/none");
    EXPECT_TRUE(fs::exists(dir + "/a"));
    killfile("  " + dir + "/a  ");
    EXPECT_FALSE(fs::exists(dir + "/a"));
}

}  // namespace
}  // namespace kelvor::graphs
