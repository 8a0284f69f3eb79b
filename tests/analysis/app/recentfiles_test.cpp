// The recent-files list: what is added where, and what the reading pass drops.
#include "analysis/app/recentfiles.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "tests/support/scratch.h"

namespace kelvor {
namespace {

using RecentTest = test::ScratchFolderTest;

// The file goes in slot 0 and its folder, with the closing slash kept, in slot 1; an unused slot
// reads as "".
TEST(RecentList, SpecificationFileAndItsFolderTakeTheTop) {
    RecentList l;
    recentaddspec(l, "/a/b.txt");
    EXPECT_EQ(l.values[0], "/a/b.txt");
    EXPECT_EQ(l.values[1], "/a/");
    EXPECT_EQ(l.values[2], "");
}

// The third call has to lift the file and its folder together: four entries stay four, and slot 4
// is still empty.
TEST(RecentList, UsedAgainMovesUpWithoutARepeat) {
    RecentList l;
    recentaddspec(l, "/a/b.txt");
    recentaddspec(l, "/c/d.txt");
    recentaddspec(l, "/a/b.txt");
    EXPECT_EQ(l.values[0], "/a/b.txt");
    EXPECT_EQ(l.values[1], "/a/");
    EXPECT_EQ(l.values[2], "/c/d.txt");
    EXPECT_EQ(l.values[3], "/c/");
    EXPECT_EQ(l.values[4], "");
}

TEST(RecentList, PathsDifferingInCaseAreDifferentFiles) {
    RecentList l;
    recentadd(l, "/a/B.txt");
    recentadd(l, "/a/b.txt");
    EXPECT_EQ(l.values[0], "/a/b.txt");
    EXPECT_EQ(l.values[1], "/a/B.txt");
}

// The loop fills slots 0 to 20, so adding a path moves each entry down one and /f20 drops off the
// end.
TEST(RecentList, NewPathOnAFullListReplacesTheOldest) {
    RecentList l;
    for (int n = 0; n < 21; ++n) l.values[n] = "/f" + std::to_string(n);
    recentadd(l, "/new");
    EXPECT_EQ(l.values[0], "/new");
    EXPECT_EQ(l.values[1], "/f0");
    EXPECT_EQ(l.values[20], "/f19");
}

// Slots 1 and 2 are left empty on purpose: entries must come back at their own positions, not
// closed up. The appended lines, one without "=", one with an index past the end and one with no
// index, must change nothing.
TEST(RecentList, TextRoundTrip) {
    RecentList l;
    l.values[0] = "/a/b c.txt";
    l.values[3] = "/x/";
    const RecentList back = parserecent(recenttext(l) + "junk line\n99=/too/far\n=/nameless\n");
    EXPECT_EQ(back.values, l.values);
}

TEST_F(RecentTest, ReadingDropsGoneFilesEmptyFoldersAndRepeats) {
    namespace fs = std::filesystem;
    test::writefile(dir + "/spec.txt", "x");
    // Holds a subfolder but no file, and still counts as empty.
    fs::create_directories(dir + "/empty/sub");
    fs::create_directories(dir + "/full");
    test::writefile(dir + "/full/f.txt", "x");
    RecentList l;
    l.values[0] = dir + "/spec.txt";
    l.values[1] = dir + "/gone.txt";
    l.values[2] = dir + "/empty/";
    // Repeats slot 0; the earlier entry is the one kept.
    l.values[3] = dir + "/spec.txt";
    l.values[4] = dir + "/full/";
    bool changed = false;
    const std::vector<std::string> listed = prunerecent(l, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(listed, (std::vector<std::string>{dir + "/spec.txt", dir + "/full/"}));
    // Dropped entries are blanked in their slots, while the returned list leaves them out and
    // keeps slot order.
    EXPECT_EQ(l.values[1], "");
    EXPECT_EQ(l.values[2], "");
    EXPECT_EQ(l.values[3], "");
}

}  // namespace
}  // namespace kelvor
