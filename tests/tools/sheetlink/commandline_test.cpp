/*
 * Follows a command from its separate arguments to the outcome of the run. The arguments are
 * joined into one text, which is parsed into a chart code, a variant, a decimal mark and a file
 * list, and the list is split at stars and run file by file. The grammar tests call these steps
 * directly. The run tests go through runarguments with a RecordingHost, whose boxes, outputs and
 * opened files show what happened, and with a state whose data folder lies in the scratch folder.
 * The first file that fails ends the list with status 1.
 */
#include "tools/sheetlink/commandline.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "tests/support/scratch.h"
#include "tests/tools/sheetlink/recordinghost.h"
#include "tools/sheetlink/filerun.h"

namespace kelvor::sheetlink {
namespace {

using test::RecordingHost;

// One command text with the fields expected from it; files is the list before it is split, so
// stars are still in it.
struct GrammarCase {
    std::string command;
    int code, variant;
    char mark;
    std::string files;
};

TEST(SheetlinkCommandLine, GrammarOfTheJoinedArguments) {
    // A comma after the code sets the decimal mark and is no part of the number. The second field
    // is read as the variant whatever it holds, so in "98 f.txt" the name becomes variant 0 and
    // the list stays empty. A lone "98" has no blank to end the code, which then stays 0.
    const GrammarCase cases[] = {
        {"98 0 /tmp/a b.txt", 98, 0, '.', "/tmp/a b.txt"},
        {"97   0    /p/in.txt  ", 97, 0, '.', "/p/in.txt"},
        {"9, 4 x.txt", 9, 4, ',', "x.txt"},
        {"9 4 x.txt", 9, 4, '.', "x.txt"},
        {"abc 0 x.txt", 0, 0, '.', "x.txt"},
        {"99 0 a.txt**b.txt", 99, 0, '.', "a.txt**b.txt"},
        {"4.5 5.5 f.txt", 4, 6, '.', "f.txt"},
        {"98 f.txt", 98, 0, '.', ""},
        {"98", 0, 0, '.', ""},
    };
    for (const GrammarCase& c : cases) {
        ChartCommand cmd = parsechartcommand(c.command);
        EXPECT_EQ(cmd.code, c.code) << c.command;
        EXPECT_EQ(cmd.variant, c.variant) << c.command;
        EXPECT_EQ(cmd.decimalmark, c.mark) << c.command;
        EXPECT_EQ(cmd.filelist, c.files) << c.command;
    }
}

TEST(SheetlinkCommandLine, ArgumentsJoinedBySingleBlanks) {
    // The empty first argument adds no leading blank, and a path that was split at its blank is
    // whole again. A tab inside an argument is kept.
    EXPECT_EQ(commandtextof({"", "98", "0", "/tmp/a", "b.txt"}), "98 0 /tmp/a b.txt");
    EXPECT_EQ(commandtextof({"0", "3", "out.txt\tbook.xlsx"}), "0 3 out.txt\tbook.xlsx");
}

TEST(SheetlinkCommandLine, FileListSplitAtStarsWithoutEmptyEntries) {
    // Blanks around an entry are trimmed before the test for emptiness, so the " " before the last
    // star's end yields no entry. Blanks inside a path do not separate files.
    EXPECT_EQ(splitfilelist("a.txt* b.txt *"), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(splitfilelist("a.txt**b.txt"), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(splitfilelist("/my docs/a b.txt"), (std::vector<std::string>{"/my docs/a b.txt"}));
}

TEST(SheetlinkCommandLine, NumbersRoundHalvesToEvenAndStayInRange) {
    EXPECT_EQ(chartnumber("4.5 "), 4);
    EXPECT_EQ(chartnumber("5.5 "), 6);
    // -2.5 lies halfway between -3 and -2 and goes to the even -2, just as 4.5 goes to 4 and 5.5
    // to 6.
    EXPECT_EQ(chartnumber("-2.5"), -2);
    EXPECT_EQ(chartnumber("9,"), 9);
    EXPECT_EQ(chartnumber("abc"), 0);
    // A value too large for an int becomes 0, like a text that is no number; it is not cut to the
    // largest int.
    EXPECT_EQ(chartnumber("1E20"), 0);
}

class SheetlinkRun : public test::ScratchFolderTest {};

TEST_F(SheetlinkRun, RefusalsAreTitledAndEndWithStatusOne) {
    // No arguments and blank ones count as a start without a command. In the last case the path
    // stands where the variant belongs, so no file list is left.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "Please start this from Quillmar or Kelvor"},
        {{"   "}, "Please start this from Quillmar or Kelvor"},
        {{"98"}, "No file name specified"},
        {{"98", dir + "/x.txt"}, "No file name specified"},
    };
    for (const auto& [args, text] : cases) {
        RecordingHost host;
        auto state = test::freshstate(dir + "/data");
        EXPECT_EQ(runarguments(args, state, host), 1);
        // An assertion that stops the test, as the next lines read the first box.
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].first, "Sheetlink 3.87.0");
        EXPECT_EQ(host.boxes[0].second, text);
    }
}

TEST_F(SheetlinkRun, MissingFileStopsTheListAfterTheEarlierFiles) {
    test::writefile(dir + "/a.txt", "Title\r\n1\t2\r\n");
    test::writefile(dir + "/c.txt", "Title\r\n1\t2\r\n");
    RecordingHost host;
    auto state = test::freshstate(dir + "/data");
    // b.txt is never written, so the list has a gap between two files that do exist.
    int status = runarguments({"99", "0", dir + "/a.txt*" + dir + "/b.txt*" + dir + "/c.txt"}, state, host);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Temporary file not found. Missing file is: " + dir + "/b.txt"});
    // a.txt was saved in the data folder and opened; c.txt was not processed.
    EXPECT_EQ(host.outputs, std::vector<std::string>{dir + "/data/a.xlsx"});
    EXPECT_EQ(host.opened, host.outputs);
    EXPECT_FALSE(std::filesystem::exists(dir + "/data/c.xlsx"));
}

TEST_F(SheetlinkRun, NoFileAfterAFailure) {
    // The file exists but has no bytes, so it gets past the search for missing files and fails
    // only when it is run.
    test::writefile(dir + "/empty.txt", "");
    test::writefile(dir + "/b.txt", "Title\r\n");
    RecordingHost host;
    auto state = test::freshstate(dir + "/data");
    EXPECT_EQ(runarguments({"99", "0", dir + "/empty.txt*" + dir + "/b.txt"}, state, host), 1);
    ASSERT_EQ(host.boxes.size(), 1u);
    // Only the part with the label, the error number and the reason is compared; the box holds
    // more text around it.
    EXPECT_NE(host.boxes[0].second.find(" at sheetrun2 1 : 22 The input file is empty\r"), std::string::npos);
    EXPECT_TRUE(host.opened.empty());
    EXPECT_FALSE(std::filesystem::exists(dir + "/data/b.xlsx"));
}

TEST_F(SheetlinkRun, UnreadableInputIsNotAccessible) {
    RecordingHost host;
    auto state = test::freshstate(dir + "/data");
    // Called directly, because a missing file in a command is already reported by runarguments
    // with another text.
    EXPECT_FALSE(inputcheck(state, host, dir + "/gone.txt"));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].second.find(" at Input file not accessible. Filename is: \"" + dir + "/gone.txt\"\r"),
              std::string::npos);
    EXPECT_EQ(state.failflag, -1);
}

}  // namespace
}  // namespace kelvor::sheetlink

namespace kelvor::sheetlink {
namespace {

// A chart code that names no chart, and a table that is no text, are refused
// with status 1 and one box naming the file and why; nothing is saved, and
// no later file is run.
TEST_F(SheetlinkRun, UnknownCodesAndTablesThatAreNoTextAreRefused) {
    const std::string table = dir + "/table.txt", later = dir + "/later.txt";
    // The first line of the table is a path in the scratch folder, the one where the last check
    // below looks for a workbook.
    test::writefile(table, dir + "/book\r\nA\tB\r\n1\t2\r\n");
    test::writefile(later, dir + "/later\r\nA\tB\r\n1\t2\r\n");
    // The length of 17 keeps the zero byte and what follows it; without it the literal would end
    // after "/garbage".
    test::writefile(dir + "/garbage.txt", dir + std::string("/garbage\0\x01\x02\xFF\r\n\x03\t\x04", 17));
    test::writefile(dir + "/zipped.txt", std::string("PK\x03\x04\x14\0\0\0", 8));
    const std::string notext = "it holds binary bytes, not tab-separated text";
    const struct {
        std::vector<std::string> args;
        std::string box;
    } cases[] = {
        {{"999", "0", table}, "Chart code 999 is unknown: " + table + " not charted"},
        {{"14", "0", table}, "Chart code 14 is unknown: " + table + " not charted"},
        {{"-3", "0", table}, "Chart code -3 is unknown: " + table + " not charted"},
        {{"100", "0", table}, "Chart code 100 is unknown: " + table + " not charted"},
        {{"97", "0", dir + "/garbage.txt*" + later}, "The table " + dir + "/garbage.txt cannot be read: " + notext},
        {{"99", "0", dir + "/garbage.txt"}, "The table " + dir + "/garbage.txt cannot be read: " + notext},
        {{"97", "0", dir + "/zipped.txt"},
         "The table " + dir +
             "/zipped.txt cannot be read: it is a zip archive, such as an .xlsx workbook, not tab-separated text"},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        auto state = test::freshstate(dir + "/data");
        EXPECT_EQ(runarguments(c.args, state, host), 1) << c.box;
        EXPECT_EQ(host.texts(), std::vector<std::string>{c.box});
        EXPECT_TRUE(host.notices.empty()) << c.box;
        EXPECT_TRUE(host.opened.empty()) << c.box;
        // Not even the data folder exists, so a refusal comes before anything is created there.
        EXPECT_FALSE(std::filesystem::exists(dir + "/data")) << c.box;
        EXPECT_FALSE(std::filesystem::exists(dir + "/garbage")) << c.box;
        EXPECT_FALSE(std::filesystem::exists(dir + "/later.xlsx")) << c.box;
        EXPECT_FALSE(std::filesystem::exists(dir + "/book.xlsx")) << c.box;
    }
}

// Every code Minikel and the charts use still runs.
TEST(SheetlinkCodes, TheChartsTheSavesAndTheTableAloneAreKnown) {
    for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 97, 98, 99})
        EXPECT_TRUE(knownchartcode(code)) << code;
    // 14 and 96 are the two ends of the gap between the charts and the saves, 100 and -1 the first
    // codes outside the whole range.
    for (int code : {14, 96, 100, 999, -1}) EXPECT_FALSE(knownchartcode(code)) << code;
}

}  // namespace
}  // namespace kelvor::sheetlink
