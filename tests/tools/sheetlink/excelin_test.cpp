/*
 * Runs chart code 0, which turns one worksheet of a workbook into tab-separated text. The variant
 * is the number of the sheet, counted from 1, and the file list holds the output path, a tab and
 * the workbook path. The fixture writes a workbook of two sheets, and the tests compare the
 * resulting text byte for byte or check the label in the error box. A request that fails leaves
 * the output path as it was.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include "common/platform/pendingfile.h"
#include "tests/support/scratch.h"
#include "tests/tools/sheetlink/recordinghost.h"
#include "tools/sheetlink/commandline.h"
#include "tools/sheetlink/workbooktotext.h"
#include "tools/workbook/workbook.h"
#include "tools/workbook/xlsxwrite.h"

namespace kelvor::sheetlink {
namespace {

// Writes book.xlsx anew before each test, with cells chosen so that quoting, number formats and
// empty fields all show in the text.
class SheetlinkText : public test::ScratchFolderTest {
protected:
    void SetUp() override {
        test::ScratchFolderTest::SetUp();
        workbook::Workbook book;
        workbook::Sheet& first = book.addworksheet("First");
        first.at(0, 0) = workbook::Cell::oftext("only");
        workbook::Sheet& s = book.addworksheet("Second");
        s.at(0, 0) = workbook::Cell::oftext("Name");
        s.at(0, 1) = workbook::Cell::oftext("Share");
        // Column C has no heading, so the first line of the text must hold an empty field between
        // two tabs.
        s.at(0, 3) = workbook::Cell::oftext("Day");
        // The tab and the quotes force the field into quotes, with each inner quote doubled.
        s.at(1, 0) = workbook::Cell::oftext("a\tb \"c\"");
        s.at(1, 1) = workbook::Cell::ofnumber(0.256);
        s.at(1, 1).numberformat = "0.0%";
        s.at(1, 2) = workbook::Cell::ofnumber(0.35);
        // 45292 is the day number of 2024-01-01, which only the number format turns into a date.
        s.at(1, 3) = workbook::Cell::ofnumber(45292);
        s.at(1, 3).numberformat = "yyyy-mm-dd";
        // The only cell of its row: the text still has all four fields, with 2/3 shown as 0.67.
        s.at(2, 2) = workbook::Cell::ofnumber(2.0 / 3);
        s.at(2, 2).numberformat = "0.00";
        std::string error;
        ASSERT_TRUE(workbook::writexlsx(book, dir + "/book.xlsx", &error)) << error;
    }
};

TEST_F(SheetlinkText, WritesTheSheetAsDisplayedText) {
    test::RecordingHost host;
    auto state = test::freshstate();
    // The tab alone separates the two paths, so the blank in "out text.txt" belongs to the name.
    EXPECT_EQ(runarguments({"0", "2", dir + "/out text.txt\t" + dir + "/book.xlsx"}, state, host), 0);
    EXPECT_EQ(host.texts(), std::vector<std::string>{"excelin"});
    EXPECT_EQ(test::readfile(dir + "/out text.txt"),
              "Name\tShare\t\tDay\r\n"
              "\"a\tb \"\"c\"\"\"\t25.6%\t0.35\t2024-01-01\r\n"
              "\t\t0.67\t\r\n");
}

TEST_F(SheetlinkText, SheetNumberRoundsHalfToEven) {
    test::RecordingHost host;
    auto state = test::freshstate();
    // 2.5 rounds to sheet 2; rounded up it would ask for a third sheet, which the book lacks. The
    // comma after the code does not change the text either: 0.35 keeps its point.
    EXPECT_EQ(runarguments({"0,", "2.5", dir + "/o.txt\t" + dir + "/book.xlsx"}, state, host), 0);
    EXPECT_EQ(test::readfile(dir + "/o.txt"),
              "Name\tShare\t\tDay\r\n\"a\tb \"\"c\"\"\"\t25.6%\t0.35\t2024-01-01\r\n\t\t0.67\t\r\n");
}

TEST_F(SheetlinkText, BadRequestsFailUnderTheLabelAndWriteNothing) {
    // The label number tells the step that failed: 8 for a sheet number outside 1 to 2, 1 for a
    // list without the tab between its paths, 7 for a workbook that does not exist.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0 0 " + dir + "/o.txt\t" + dir + "/book.xlsx", " at excelin 8 : "},
        {"0 3 " + dir + "/o.txt\t" + dir + "/book.xlsx", " at excelin 8 : "},
        {"0 1 " + dir + "/o.txt " + dir + "/book.xlsx", " at excelin 1 : "},
        {"0 1", " at excelin 1 : "},
        {"0 1 " + dir + "/o.txt\t" + dir + "/none.xlsx", " at excelin 7 : "},
    };
    for (const auto& [command, where] : cases) {
        test::RecordingHost host;
        auto state = test::freshstate();
        EXPECT_EQ(runarguments({command}, state, host), 1) << command;
        ASSERT_EQ(host.boxes.size(), 1u) << command;
        EXPECT_NE(host.boxes[0].second.find(where), std::string::npos) << host.boxes[0].second;
        EXPECT_FALSE(std::filesystem::exists(dir + "/o.txt")) << command;
    }
}

TEST_F(SheetlinkText, AChartSheetIsNoWorksheet) {
    const std::string path = dir + "/chart.xlsx";
    lxw_workbook* wb = workbook_new(path.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Data");
    worksheet_write_number(ws, 0, 0, 1, nullptr);
    // The chart sheet is the second tab of the book, but sheet numbers count worksheets only, so
    // number 2 finds nothing.
    lxw_chartsheet* cs = workbook_add_chartsheet(wb, "Plot");
    lxw_chart* chart = workbook_add_chart(wb, LXW_CHART_LINE);
    chart_add_series(chart, nullptr, "=Data!$A$1:$A$1");
    chartsheet_set_chart(cs, chart);
    // Closing writes the file and frees the workbook with its sheets and chart, so none of these
    // pointers may be used afterwards.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    test::RecordingHost host;
    auto state = test::freshstate();
    EXPECT_EQ(runarguments({"0 2 " + dir + "/o.txt\t" + path}, state, host), 1);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].second.find(" at excelin 8 : 22 No worksheet 2 in " + path), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir + "/o.txt"));
}

TEST_F(SheetlinkText, SaveCheckOnAMissingFolder) {
    test::RecordingHost host;
    auto state = test::freshstate();
    platform::PendingFile pending;
    // The folder "none" does not exist, so the check fails before there is any text to write.
    EXPECT_FALSE(savecheck(state, host, dir + "/none/o.txt", pending));
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Output file cannot be written: " + dir + "/none/o.txt"});
    EXPECT_EQ(state.failflag, -1);
}

TEST_F(SheetlinkText, ExistingOutputIsReplacedOnlyOnSuccess) {
    test::writefile(dir + "/o.txt", "old");
    test::RecordingHost host;
    auto state = test::freshstate();
    EXPECT_EQ(runarguments({"0 1 " + dir + "/o.txt\t" + dir + "/book.xlsx"}, state, host), 0);
    EXPECT_EQ(test::readfile(dir + "/o.txt"), "only\r\n");
    test::RecordingHost again;
    auto second = test::freshstate();
    // There is no sheet 9, so this run fails, and the text of the first run must survive it.
    EXPECT_EQ(runarguments({"0 9 " + dir + "/o.txt\t" + dir + "/book.xlsx"}, second, again), 1);
    EXPECT_EQ(test::readfile(dir + "/o.txt"), "only\r\n");
}

}  // namespace
}  // namespace kelvor::sheetlink
