#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "tests/support/scratch.h"

namespace kelvor::sheetlink {
namespace {

class SheetlinkProgram : public test::ScratchFolderTest {
protected:
    int run(const std::string& arguments) {
        std::string command = "KELVOR_UNATTENDED=1 '" SHEETLINK_PATH "' " + arguments + " >'" + dir +
                              "/out' 2>'" + dir + "/err'";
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
    EXPECT_EQ(test::readfile(dir + "/err"), "excelin\n");
    EXPECT_EQ(test::readfile(dir + "/t.txt"), "A\tB\r\n1\t0.5\r\n");
}

}  // namespace
}  // namespace kelvor::sheetlink
