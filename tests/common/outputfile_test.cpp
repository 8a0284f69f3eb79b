/*
 * Checks that new text replaces a target only at commit(), and that the folder holds nothing extra
 * afterwards. The tests open a target in the scratch folder `dir`, then commit, discard or drop
 * the object, and compare the target's text and the number of entries with what is expected.
 */
#include "common/platform/outputfile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/scratch.h"

namespace fs = std::filesystem;
using namespace kelvor::platform;
using kelvor::test::readfile;
using kelvor::test::writefile;

class OutputFileTest : public kelvor::test::ScratchFolderTest {
protected:
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}));
    }
};

TEST_F(OutputFileTest, TheEarlierFileStaysUntilTheCommit) {
    const std::string target = dir + "/out.txt";
    writefile(target, "earlier");
    ::chmod(target.c_str(), 0640);
    OutputFile f;
    ASSERT_EQ(f.open(target), 0);
    ASSERT_TRUE(f.write("new", true));
    EXPECT_EQ(readfile(target), "earlier");
    EXPECT_EQ(f.commit(), 0);
    EXPECT_EQ(readfile(target), "new");
    struct stat st {};
    ::stat(target.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // the earlier file's permissions
    EXPECT_EQ(entries(), 1u);
}

TEST_F(OutputFileTest, DiscardedOrUnfinishedLeavesNothing) {
    const std::string target = dir + "/out.txt";
    writefile(target, "earlier");
    {
        OutputFile f;
        ASSERT_EQ(f.open(target), 0);
        f.write("partial", true);
        // Two ways out of one block: g is given up by discard(), f by its destructor while its
        // text is still uncommitted.
        OutputFile g;
        ASSERT_EQ(g.open(dir + "/new.txt"), 0);
        g.discard();
    }  // never committed
    EXPECT_EQ(readfile(target), "earlier");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(OutputFileTest, ALinkStaysALink) {
    writefile(dir + "/real.txt", "earlier");
    // The link's text is relative, so it resolves from the link's own folder, not from the working
    // directory.
    fs::create_symlink("real.txt", dir + "/link.txt");
    OutputFile f;
    ASSERT_EQ(f.open(dir + "/link.txt"), 0);
    f.write("new", false);
    ASSERT_EQ(f.commit(), 0);
    EXPECT_TRUE(fs::is_symlink(dir + "/link.txt"));
    EXPECT_EQ(readfile(dir + "/real.txt"), "new");
}

TEST_F(OutputFileTest, WhyATargetCannotBeWritten) {
    fs::create_directory(dir + "/folder");
    EXPECT_EQ(outputwritable(dir + "/folder"), EISDIR);
    EXPECT_EQ(outputwritable(dir + "/missing/out.txt"), ENOENT);
    EXPECT_EQ(outputwritable(dir + "/new.txt"), 0);
    EXPECT_FALSE(fs::exists(dir + "/new.txt"));
    OutputFile f;
    EXPECT_EQ(f.open(dir + "/folder"), EISDIR);
    // The one entry is `folder` itself: neither the checks nor the refused open() created
    // anything.
    EXPECT_EQ(entries(), 1u);
}
