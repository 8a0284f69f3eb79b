#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "tests/support/scratch.h"

namespace kelvor::sheetlink {
namespace {

class SheetlinkProgram : public test::ScratchFolderTest {
protected:
    int run(const std::string& arguments) {
        std::string command =
            "KELVOR_UNATTENDED=1 '" SHEETLINK_PATH "' " + arguments + " >'" + dir + "/out' 2>'" + dir + "/err'";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(SheetlinkProgram, UnattendedBoxesGoToStandardError) {
    EXPECT_EQ(run(""), 1);
    EXPECT_EQ(test::readfile(dir + "/err"), "Please start this from Quillmar or Kelvor\n");
}

TEST_F(SheetlinkProgram, Code97SavesQuietly) {
    test::writefile(dir + "/in.txt", dir + "/book.xlsx\r\nA\tB\r\n1\t.5\r\n");
    EXPECT_EQ(run("97 0 '" + dir + "/in.txt'"), 0);
    EXPECT_EQ(test::readfile(dir + "/err"), "");
    EXPECT_EQ(test::readfile(dir + "/out"), "");
    EXPECT_EQ(run("'0 1 " + dir + "/t.txt\t" + dir + "/book.xlsx'"), 0);
    // The step's box is for someone at the screen; unattended, nothing.
    EXPECT_EQ(test::readfile(dir + "/err"), "");
    EXPECT_EQ(test::readfile(dir + "/t.txt"), "A\tB\r\n1\t0.5\r\n");
}

}  // namespace
}  // namespace kelvor::sheetlink

namespace kelvor::sheetlink {
namespace {

// A stop signal while the workbook is written: status 2, the older workbook
// as it was and no temporary file left.
TEST_F(SheetlinkProgram, AStopSignalKeepsTheOlderWorkbook) {
    std::string text = dir + "/book.xlsx\r\nA\tB\tC\tD\r\n";
    for (int i = 0; i < 200000; ++i) text += std::to_string(i) + "\t.5\tword\t7\r\n";
    test::writefile(dir + "/in.txt", text);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        test::writefile(dir + "/book.xlsx", "older");
        EXPECT_EQ(test::stopwhilewriting(SHEETLINK_PATH, {"97", "0", dir + "/in.txt"}, dir, dir, signal), 2) << signal;
        EXPECT_EQ(test::readfile(dir + "/book.xlsx"), "older");
        EXPECT_FALSE(test::hastemporary(dir));
    }
}

}  // namespace
}  // namespace kelvor::sheetlink

namespace kelvor::sheetlink {
namespace {

// A workbook that does not fit on its disk: status 1, one line on standard
// error naming the workbook and the system's reason, the older file kept.
TEST_F(SheetlinkProgram, AWorkbookThatCannotBeWrittenIsNamedWithItsReason) {
    const std::string disk = dir + "/disk";
    if (!test::mountsmalldisk(disk, 12 << 10)) GTEST_SKIP() << "no small file system can be mounted here";
    std::string text = disk + "/book.xlsx\r\nA\tB\tC\r\n";
    for (int i = 0; i < 3000; ++i)
        text += std::to_string(i * 7919) + "\t" + std::to_string(i % 13) + ".25\tw" + std::to_string(i) + "\r\n";
    test::writefile(dir + "/in.txt", text);
    test::writefile(disk + "/book.xlsx", "older");
    EXPECT_EQ(run("97 0 '" + dir + "/in.txt'"), 1);
    const std::string err = test::readfile(dir + "/err");
    EXPECT_NE(err.find("sheetlink: " + disk + "/book.xlsx not written - No space left on device\n"), std::string::npos)
        << err;
    EXPECT_EQ(test::readfile(disk + "/book.xlsx"), "older");
    EXPECT_FALSE(test::hastemporary(disk));
    test::unmount(disk);
}

}  // namespace
}  // namespace kelvor::sheetlink

namespace kelvor::sheetlink {
namespace {

// A workbook the system refuses, by a folder that cannot take it or a file
// size limit (a full disk as any user can make one): one line names the
// user's workbook (the target a reserved hidden name stands for, inside a
// Minikel run) and the system's reason; the older file is kept.
TEST_F(SheetlinkProgram, AWorkbookNotWrittenIsNamedWithTheSystemsReason) {
    test::writefile(dir + "/plain", "a file, no folder");
    test::writefile(dir + "/small.txt", dir + "/plain/.book.xlsx.kelvor-Ab3xY9.xlsx\r\nA\tB\r\n1\t2\r\n");
    EXPECT_EQ(run("97 0 '" + dir + "/small.txt'"), 1);
    std::string err = test::readfile(dir + "/err");
    EXPECT_NE(err.find("sheetlink: " + dir + "/plain/book.xlsx not written - Not a directory\n"), std::string::npos)
        << err;
    // That line is the failure's one line: the window's box stays off the console.
    EXPECT_EQ(err.find("Output file cannot be written: "), std::string::npos) << err;
    EXPECT_EQ(err.find("filenameinput: "), std::string::npos) << err;

    std::string text = dir + "/book.xlsx\r\nA\tB\tC\r\n";
    for (int i = 0; i < 3000; ++i)
        text += std::to_string(i * 7919) + "\t" + std::to_string(i % 13) + ".25\tw" + std::to_string(i) + "\r\n";
    test::writefile(dir + "/in.txt", text);
    test::writefile(dir + "/book.xlsx", "older");
    // At most 8 blocks a file; the signal ignored, so a write past it fails.
    const std::string command = "trap '' XFSZ; ulimit -f 8; KELVOR_UNATTENDED=1 '" SHEETLINK_PATH "' 97 0 '" + dir +
                                "/in.txt' 2>'" + dir + "/err'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    err = test::readfile(dir + "/err");
    EXPECT_NE(err.find("sheetlink: " + dir + "/book.xlsx not written - File too large\n"), std::string::npos) << err;
    EXPECT_EQ(err.find(".kelvor-"), std::string::npos) << err;
    EXPECT_EQ(err.find("ZIP_ERRNO"), std::string::npos) << err;
    EXPECT_EQ(test::readfile(dir + "/book.xlsx"), "older");
    EXPECT_FALSE(test::hastemporary(dir));
}

}  // namespace
}  // namespace kelvor::sheetlink
