#include "tools/sheetlink/save.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "tests/support/scratch.h"
#include "tests/tools/sheetlink/recordinghost.h"
#include "tools/sheetlink/commandline.h"
#include "tools/workbook/readworkbook.h"
#include "tools/workbook/workbook.h"

namespace kelvor::sheetlink {
namespace {

struct NameCase {
    std::string line, name;
    bool changed;
};

TEST(SheetlinkSave, FinalNames) {
    // A tab separates name and folder: blanks round the folder and its last slash go, and an
    // absolute name ignores the folder. An empty folder still counts, so "name" and a tab give
    // /name.xlsx. Without a tab nothing is trimmed, hence "scores.xlsx" with two blanks behind it
    // gets a second ending. The endings .xls and .XLSM are replaced, but .txt stays in front of
    // .xlsx.
    const NameCase cases[] = {
        {"/out/scores.xlsx", "/out/scores.xlsx", false},
        {"/out/Scores.XLSX", "/out/Scores.XLSX", false},
        {"scores.xlsx\t/out", "/out/scores.xlsx", false},
        {"scores.xlsx\t /out/ ", "/out/scores.xlsx", false},
        {"/abs/s.xlsx\t/out", "/abs/s.xlsx", false},
        {"a.b", "a.b.xlsx", false},
        {"/out/Scores.XLSM", "/out/Scores.xlsx", true},
        {"/out/scores.xls", "/out/scores.xlsx", true},
        {"/out/scores", "/out/scores.xlsx", true},
        {"/out/scores.txt", "/out/scores.txt.xlsx", true},
        {"/out/scores.xlsx  ", "/out/scores.xlsx  .xlsx", true},
        {"name\t", "/name.xlsx", true},
    };
    for (const NameCase& c : cases) {
        FinalName n = finalname(c.line);
        EXPECT_EQ(n.name, c.name) << c.line;
        EXPECT_EQ(n.changed, c.changed) << c.line;
    }
}

class SheetlinkSaveRun : public test::ScratchFolderTest {
protected:
    // A code-97 hand-over file: CR LF, ".35", a label ending in a no-break space.
    std::string handover(const std::string& line1) {
        const std::string path = dir + "/Scorefile1.txt";
        test::writefile(path, line1 + "\r\nNumber\tRater\tMeasure\r\n1\t12\xA0\t.35\r\n2\t=1+2\t-1.25\r\n");
        return path;
    }
};

TEST_F(SheetlinkSaveRun, Code97SavesTheTableFromLineTwo) {
    const std::string input = handover(dir + "/scores.xlsx");
    test::RecordingHost host;
    auto state = test::freshstate(dir + "/data");
    EXPECT_EQ(runarguments({"97", "0", input}, state, host), 0);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_TRUE(host.opened.empty());
    workbook::Workbook book;
    std::string error;
    ASSERT_TRUE(workbook::readworkbook(dir + "/scores.xlsx", book, &error)) << error;
    const workbook::Sheet& s = book.sheets.at(0);
    EXPECT_EQ(s.name, "Worksheet");
    EXPECT_EQ(s.cell(0, 0)->text, "Number");
    EXPECT_EQ(s.cell(1, 1)->text, "12\xC2\xA0");
    EXPECT_EQ(s.cell(1, 2)->number, 0.35);
    EXPECT_EQ(s.cell(2, 1)->kind, workbook::CellKind::text);
    EXPECT_EQ(s.cell(2, 1)->text, "=1+2");
    EXPECT_EQ(s.usedrows(), 3);
    // Only the workbook is left in the folder: no temporary file stays behind.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
    // The input and the workbook. Folders are not counted, so a data folder made by the run would
    // not change this.
    EXPECT_EQ(files, 2);
}

TEST_F(SheetlinkSaveRun, Code98JoinsNameAndFolderAndOpensIt) {
    std::filesystem::create_directory(dir + "/out");
    const std::string input = handover("scores.xls\t" + dir + "/out/");
    test::RecordingHost host;
    auto state = test::freshstate(dir + "/data");
    EXPECT_EQ(runarguments({"98", "0", input}, state, host), 0);
    // The notice is due because the ending changed: .xls was asked for and .xlsx is what was
    // saved.
    EXPECT_EQ(host.notices, std::vector<std::string>{"Saved as .xlsx: " + dir + "/out/scores.xlsx"});
    EXPECT_EQ(host.opened, std::vector<std::string>{dir + "/out/scores.xlsx"});
    EXPECT_TRUE(std::filesystem::exists(dir + "/out/scores.xlsx"));
}

TEST_F(SheetlinkSaveRun, UnwritableTargetIsReported) {
    // The folder does not exist, and the run must report that instead of creating it.
    const std::string line = dir + "/missing/scores.xlsx";
    const std::string input = handover(line);
    test::RecordingHost host;
    auto state = test::freshstate(dir + "/data");
    EXPECT_EQ(runarguments({"97", "0", input}, state, host), 1);
    EXPECT_EQ(host.texts(), (std::vector<std::string>{"filenameinput: " + line, "-1 " + line,
                                                      "Output file cannot be written: " + line}));
    EXPECT_EQ(host.boxes[0].first, "");
    EXPECT_EQ(host.boxes[2].first, "Sheetlink 3.87.0");
}

TEST_F(SheetlinkSaveRun, FailedSaveLeavesTheExistingTarget) {
    // A folder where the workbook should go: the rename fails and is reported.
    std::filesystem::create_directory(dir + "/scores.xlsx");
    test::writefile(dir + "/scores.xlsx/keep.txt", "mine");
    const std::string input = handover(dir + "/scores.xlsx");
    test::RecordingHost host;
    auto state = test::freshstate(dir + "/data");
    EXPECT_EQ(runarguments({"97", "0", input}, state, host), 1);
    ASSERT_EQ(host.boxes.size(), 1u);
    // Only the step is compared; the error number and description behind the colon are left open.
    EXPECT_NE(host.boxes[0].second.find(" at nsavefile 7 : "), std::string::npos);
    EXPECT_EQ(test::readfile(dir + "/scores.xlsx/keep.txt"), "mine");
    int files = 0;
    // The iterator does not descend into scores.xlsx, so keep.txt is not counted. A second file
    // here would be a temporary one left by the failed rename.
    for (auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 1);  // the input alone
}

TEST_F(SheetlinkSaveRun, OutputThatIsTheInputIsRefused) {
    const std::string input = dir + "/same.xlsx";
    test::writefile(input, input + "\r\n1\t2\r\n");
    test::RecordingHost host;
    auto state = test::freshstate(dir + "/data");
    EXPECT_EQ(runarguments({"97", "0", input}, state, host), 1);
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Incompatible file usage: " + input});
    EXPECT_EQ(test::readfile(input), input + "\r\n1\t2\r\n");
}

TEST_F(SheetlinkSaveRun, OtherCodesSaveInTheDataFolderUnderAFreeName) {
    const std::string input = handover("Title");
    // Pass 1 takes the input's name, Scorefile1.xlsx. Pass 2 finds that file in the data folder
    // and takes Scorefile1-2.xlsx, so the earlier workbook is not overwritten.
    for (int pass = 1; pass <= 2; ++pass) {
        test::RecordingHost host;
        auto state = test::freshstate(dir + "/data");
        EXPECT_EQ(runarguments({"99", "0", input}, state, host), 0);
        const std::string expected = dir + "/data/Scorefile1" + (pass == 2 ? "-2" : "") + ".xlsx";
        EXPECT_EQ(host.outputs, std::vector<std::string>{expected});
        EXPECT_EQ(host.opened, host.outputs);
    }
    workbook::Workbook book;
    std::string error;
    ASSERT_TRUE(workbook::readworkbook(dir + "/data/Scorefile1.xlsx", book, &error)) << error;
    EXPECT_EQ(book.sheets.at(0).cell(0, 0)->text, "Title");  // line 1 stays for a chart
}

}  // namespace
}  // namespace kelvor::sheetlink
