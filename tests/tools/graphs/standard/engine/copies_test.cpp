// plotmill32's copies on the chart model alone: the picture and the data
// grid through a recording desk, the files for R, the plot line, and R
// started in a terminal (recording stand-ins on PATH) or, in one test, the
// written script run by the real R.
#include "tools/graphs/standard/engine/copies.h"

#include <clocale>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "common/rtext.h"
#include "tests/tools/graphs/lib/recordingr.h"
#include "tests/tools/graphs/standard/engine/recordinghost.h"
#include "tools/graphs/exports/exporttext.h"
#include "tools/graphs/standard/engine/chartmodel.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/rexport.h"

namespace fs = std::filesystem;
using namespace kelvor::plotmill32;
using kelvor::plotmill32::test::RecordingHost;
using Lines = std::vector<std::string>;
using kelvor::graphtest::crlflines;

namespace {

// The clipboard refuses the first `refusals` copies; every box is recorded
// as "title|flags|help|text" and answered with `carryon`.
struct RecordingDesk : CopyDesk {
    bool copytext(const std::string& text) override {
        // The comma operator counts the refusal down and then returns false, so a refused text
        // never reaches texts.
        if (refusals > 0) return --refusals, false;
        texts.push_back(text);
        return true;
    }
    bool copypicture() override {
        if (refusals > 0) return --refusals, false;
        ++pictures;
        return true;
    }
    bool msgbox(const std::string& text, const std::string& title, std::int32_t flags, std::int32_t help) override {
        boxes.push_back(title + "|" + std::to_string(flags) + "|" + std::to_string(help) + "|" + text);
        // The same answer goes to questions and to plain notices; a test sees which box it was
        // only from the recorded flags and text.
        return carryon;
    }
    // Both kinds of copy draw on this one count, and copies succeed once it reaches 0.
    int refusals = 0;
    bool carryon = true;
    Lines texts, boxes;
    int pictures = 0;
};

// Curves of three rows, each a pair (x, y); a cell given as NAN is null.
ChartModel chartof(const std::vector<std::vector<float>>& rows, const Lines& names) {
    // The columns alternate x and y, and the first row sets the width for the whole chart, so rows
    // must be given at equal length. An empty list of rows throws at rows.at(0).
    ChartModel chart;
    chart.setcolumns(std::int32_t(rows.at(0).size()));
    chart.setrows(std::int32_t(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            chartsetdataXY(chart, std::int32_t(r + 1), std::int32_t(c + 1), rows[r][c], std::isnan(rows[r][c]) ? 1 : 0);
    // A curve's name sits on its x column, counted from 1: names[0] labels column 1, names[1]
    // column 3.
    for (std::size_t k = 0; k < names.size(); ++k) chart.label(std::int32_t(2 * k + 1)) = names[k];
    return chart;
}

// NaN is unequal even to itself, so chartof finds these cells with std::isnan and passes 1 as the
// null mark.
const float kNull = NAN;

TEST(Copies, TheDataGridAsDataTextWithEmptyCellsForAShortCurve) {
    // The empirical curve has two points, the grid three rows.
    const ChartModel chart = chartof({{-4, 0.5f, -2, 0.25f}, {0, 1234567, 0, 0.000001234f}, {4, -1.25f, kNull, kNull}},
                                     {"Expected score ogive: Model ICC", " "});
    // The second curve's name is a single blank, and its heading falls back to the curve's number,
    // 2, not to its column number.
    RecordingDesk desk;
    copydatatext(chart, desk);
    // Null cells keep their tabs, so the last row still has four fields. Very large and very small
    // values turn to exponent form with six decimals and a one-digit exponent: 1234567 becomes
    // 1.234567e+6.
    EXPECT_EQ(desk.texts, Lines{"Measure\tExpected score ogive: Model ICC\tMeasure\t2\r\n"
                                "-4\t0.5\t-2\t0.25\r\n"
                                "0\t1.234567e+6\t0\t1.234000e-6\r\n"
                                "4\t-1.25\t\t\r\n"});
    EXPECT_EQ(desk.boxes, Lines{"Graphing ...|1|25|Graph Data copied to clipboard.  You may paste it elsewhere."});
}

TEST(Copies, ARefusedCopyIsAskedAboutUntilTakenOrCancelled) {
    const ChartModel chart = chartof({{1, 2}}, {"a"});
    RecordingDesk desk;
    // Two refusals give two questions and then the success notice: three boxes, but a single text
    // on the clipboard.
    desk.refusals = 2;
    copydatatext(chart, desk);
    // Boxes are compared to the letter, and the titles differ: the question about a refused text
    // has no space before the dots, while the notice and the picture's question have one.
    EXPECT_EQ(desk.boxes, (Lines{"Graphing...|3|25|Clipboard operation failed. Continue?",
                                 "Graphing...|3|25|Clipboard operation failed. Continue?",
                                 "Graphing ...|1|25|Graph Data copied to clipboard.  You may paste it elsewhere."}));
    EXPECT_EQ(desk.texts.size(), 1u);

    RecordingDesk picture;
    picture.refusals = 1;
    getpicture(picture);
    EXPECT_EQ(picture.pictures, 1);
    EXPECT_EQ(picture.boxes, (Lines{"Graphing ...|3|25|Clipboard operation failed. Continue?",
                                    "Graphing ...|1|25|Graph copied to clipboard.  You may paste it elsewhere."}));

    RecordingDesk cancelled;
    // More refusals than the test can use up, so only the answer to the box can end the retries.
    cancelled.refusals = 5;
    cancelled.carryon = false;
    // Cancel leaves getpicture by an EndProgram exception. Reaching the line after the call means
    // that nothing was thrown, which is reported as a failure.
    try {
        getpicture(cancelled);
        ADD_FAILURE() << "Cancel ends the program";
    } catch (const EndProgram& end) {
        EXPECT_EQ(end.status, 2);
    }
    // One box shows that the cancel was obeyed at once, without another try.
    EXPECT_EQ(cancelled.boxes.size(), 1u);
    EXPECT_EQ(cancelled.pictures, 0);
}

TEST(Copies, ThePictureRunsToLabel10AndSliderEmp) {
    // 15 twips a pixel, 200 twips left of the label and 100 above the slider.
    EXPECT_EQ(capturesize(9960, 8205).width, 651);   // 9760 / 15 = 650.67
    // Sizes go to the nearest pixel: 540.33 falls to 540, while the width's 650.67 above rises to
    // 651.
    EXPECT_EQ(capturesize(9960, 8205).height, 540);  // 8105 / 15 = 540.33
    EXPECT_EQ(capturesize(207, 107).width, 0);       // 7 / 15 = 0.47
    // 50 less the 100 above the slider is -50, which is held at 0.
    EXPECT_EQ(capturesize(100, 50).height, 0);       // never below 0
}

TEST(RFiles, ThePlotDataFileAndTheTitles) {
    ChartModel chart =
        chartof({{-4, 0.5f, -4, 0.25f, -4, 1}, {0, -1.25f, 0, kNull, 0, 2}, {4, 0.875f, 4, 0.5f, kNull, kNull}},
                {"a", "b", "c"});
    // The first field of each row is the row number and takes the name x1, so chart column c is
    // headed x(c+1): the first curve's pair is x2 and x3. Null cells are written as NA.
    const std::string expected =
        "x1\tx2\tx3\tx4\tx5\tx6\tx7\r\n"
        "1\t-4.00000\t0.50000\t-4.00000\t0.25000\t-4.00000\t1.00000\r\n"
        "2\t0.00000\t-1.25000\t0.00000\tNA\t0.00000\t2.00000\r\n"
        "3\t4.00000\t0.87500\t4.00000\t0.50000\tNA\tNA\r\n";
    EXPECT_EQ(kelvor::graphs::rdatafile(ChartGrid(chart)), expected);
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    // German writes a decimal comma, which would show up if the numbers followed the C locale.
    // Where that locale is not installed, setlocale returns null, changes nothing, and this part
    // is passed over.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) {
        EXPECT_EQ(kelvor::graphs::rdatafile(ChartGrid(chart)), expected);
        // The locale belongs to the whole process, so it is put back for the tests that run after
        // this one.
        std::setlocale(LC_ALL, old.c_str());
    }
    // The tab inside the axis title becomes a space, and an empty title becomes one blank. Under
    // the "Titles" heading stand four lines: title, x, y and a blank fourth, which the plot line
    // reads as titles[1,1] to titles[4,1].
    EXPECT_EQ(crlflines(kelvor::graphs::rtitlesfile("Model = ?,?,?,R5", "Measure\trelative", "")),
              (Lines{"Titles", "Model = ?,?,?,R5", "Measure relative", " ", " "}));
}

// The part of the plot line that these tests expect unchanged for every chart they build. The
// break counts 9 and 6 are one more than the 8 and 5 divisions set in axes().
constexpr const char* kHead =
    "gg <- ggplot (plotdata)  + labs(title=titles[1,1], x=titles[2,1], y=titles[3,1] , fill=titles[4,1])"
    " + scale_x_continuous(breaks = scales::pretty_breaks(n = 9)) + scale_y_continuous(breaks = "
    "scales::pretty_breaks(n = 6)) + theme_bw()+ theme(panel.grid.major = element_blank(), panel.grid.minor = "
    "element_blank(), plot.title = element_text(hjust = 0.5))+ theme_Publication()";

// x from -4 to 4 in 8 divisions, y from 0 to 1 in 5.
ChartModel axes(ChartModel chart) {
    chart.x.minimum = -4, chart.x.maximum = 4, chart.x.majordivisions = 8;
    chart.y.minimum = 0, chart.y.maximum = 1, chart.y.majordivisions = 5;
    return chart;
}

// The argument is the number of a curve's x column in the data file, which is 2k for curve k:
// aes(4) maps curve 2 to x4 and x5.
std::string aes(int x) { return ", aes_string(x=\"x" + std::to_string(x) + "\",y=\"x" + std::to_string(x + 1) + "\")"; }

// Styles are indexed by a curve's x column, so style(3) is the second curve. With its line off and
// markers on it gives only a geom_point, on x4 and x5.
TEST(RFiles, ThePlotLineOfALineCurveAndAPointsCurve) {
    ChartModel chart = axes(chartof({{-4, 0, -4, 0}, {4, 1, 4, 1}}, {"Model ICC", "Empirical ICC"}));
    chart.style(3).line = false;
    chart.style(3).markers = true;
    EXPECT_EQ(rplotline(chart),
              std::string(kHead) +
                  " + coord_cartesian(xlim=c(-4, 4), ylim=c( 0, 1)) + geom_path(linetype=1, "
                  "aes_string(x=\"x2\",y=\"x3\")) + geom_point(shape=4, size=3, aes_string(x=\"x4\",y=\"x5\"))");
}

// The ten curves cover the ways a look is chosen. A name that marks a reference line, zone,
// randomness or confidence curve gives line type 3 whatever its markers. The other curves go by
// their style: line alone is type 1, line with markers is points plus type 2, and a hidden curve
// or one with neither adds nothing.
TEST(RFiles, EachCurvesLookByItsNameLineAndMarkers) {
    const Lines names = {"0.5 Probability line",
                         "Expected 0.5 zones",
                         "Expected Randomness",
                         "Upper 95% 2-sided confidence interval",
                         "Lower 95% 2-sided confidence interval",
                         "hidden",
                         "both",
                         "neither",
                         "line",
                         "Uppercase"};
    // Ten names make 21 columns; the last has no y partner and must add nothing to the plot line.
    std::vector<float> row(names.size() * 2 + 1, 0);  // and a lone last column
    ChartModel chart = axes(chartof({row}, names));
    for (int k = 1; k <= 5; ++k) chart.style(2 * k - 1).markers = true;  // the name decides
    // Column 11 is the sixth curve, "hidden"; 13 and 15 are "both" and "neither".
    chart.style(11).hidden = true;
    chart.style(13).markers = true;
    chart.style(15).line = false;
    std::string expected = std::string(kHead) + " + coord_cartesian(xlim=c(-4, 4), ylim=c( 0, 1))";
    for (int k = 1; k <= 5; ++k) expected += " + geom_path(linetype = 3" + aes(2 * k) + ")";
    expected += " + geom_point(shape=4, size=3" + aes(14) + ") + geom_path(linetype=2" + aes(14) + ")";
    expected += " + geom_path(linetype=1" + aes(18) + ")";
    // "Uppercase" gets line type 3 like the confidence limits, because the match looks only at how
    // the name begins.
    expected += " + geom_path(linetype = 3" + aes(20) + ")";
    EXPECT_EQ(rplotline(chart), expected);

    chart.y.logarithmic = true;
    const std::string logline = rplotline(chart);
    // On a log axis coord_trans takes the place of coord_cartesian and carries only the x limits;
    // the y limits are left out.
    EXPECT_NE(logline.find(" + coord_trans(y = \"log10\", xlim = c(-4, 4)) + geom_path"), std::string::npos) << logline;
    EXPECT_EQ(logline.find("coord_cartesian"), std::string::npos);
}

using RStart = kelvor::graphtest::RStart;

// A state whose chart is two curves, titled.
GraphState charted() {
    GraphState s;
    s.chart = axes(chartof({{-4, 0.1f, -4, 0.2f}, {0, 0.5f, 0, kNull}, {4, 0.9f, 4, 0.8f}},
                           {"Expected score ogive: Model ICC", "Empirical ICC"}));
    s.chart.style(3).markers = true;
    // The quotes in the title and the null cell above send awkward values through the files that
    // the export tests read back.
    s.chart.title = "Item 1 \"a\"";
    s.chart.x.title = "Measure";
    s.chart.y.title = "Score";
    return s;
}

// The first export has a terminal but no R, the second R but no terminal. Each gives one box and
// leaves the temporary folder empty, so a missing program costs no leftover files and is not
// reported to the host as a failure.
TEST_F(RStart, WithoutRorATerminalOnlyTheMessage) {
    GraphState s = charted();
    RecordingHost host;
    RecordingDesk desk;
    RExports r;
    r.attended = true;
    terminal();
    r.exportrstatistics(host, s, desk);
    program("R", "exit 0\n");
    fs::remove(bin + "/x-terminal-emulator");
    r.exportrstatistics(host, s, desk);
    // R is named only when R is missing; else what is missing.
    EXPECT_EQ(desk.boxes, (Lines{"Graphing ...|1|25| R Statistics not found",
                                 "Graphing ...|1|25|no terminal program to run R in: install xterm or set "
                                 "x-terminal-emulator"}));
    EXPECT_TRUE(fs::is_empty(tmp));
    EXPECT_TRUE(host.failures.empty());
}

TEST_F(RStart, RStartsInATerminalAndTwoExportsKeepTwoFoldersUntilTheEnd) {
    GraphState s = charted();
    RecordingHost host;
    RecordingDesk desk;
    rprogram();
    terminal();
    std::string first;
    // Declared outside the block, like first, so that the session and its folder can still be
    // checked after the exports object is gone.
    pid_t session = 0;
    {
        RExports r;
        r.attended = true;
        // The digits go into the file names: ZP257301.txt holds the plot data and ZP257302.txt the
        // titles.
        r.names = kelvor::graphs::TemporaryNames("2573");
        // The quotes in this path test the escaping of the script's setwd line.
        r.desktop = "/home/u/Desk \"top\"";
        r.exportrstatistics(host, s, desk);
        ASSERT_EQ(r.folders().size(), 1u);
        first = r.folders()[0];
        session = startedin(first);
        ASSERT_GT(session, 0);

        const Lines script = kelvor::test::readlines(first + "/.Rprofile");
        // The checks below pick script lines by fixed index, so the length is settled first, and a
        // changed script stops here instead of reading past the end.
        ASSERT_EQ(script.size(), 48u);
        EXPECT_EQ(script[38], "titles <- read.delim(" + kelvor::rstring(first + "/ZP257302.txt") +
                                  ", header = TRUE, quote = \"\", encoding = \"UTF-8\")");
        EXPECT_EQ(script[39], "plotdata <- utils::read.delim(" + kelvor::rstring(first + "/ZP257301.txt") +
                                  ", header = TRUE, colClasses = \"numeric\")");
        EXPECT_EQ(script[42], rplotline(s.chart));
        // The path is escaped twice, once as setwd's argument and once more because the whole
        // command stands inside another R string. Each quote in the folder name therefore carries
        // three backslashes.
        EXPECT_EQ(script[46], R"(> setwd(\"/home/u/Desk \\\"top\\\"\"))");
        EXPECT_EQ(kelvor::test::readlines(first + "/ZP257302.txt"),
                  (Lines{"Titles", "Item 1 \"a\"", "Measure", "Score", " "}));

        // A second export from the same object must take a new folder, since the first session is
        // still using its own files.
        r.exportrstatistics(host, s, desk);
        ASSERT_EQ(r.folders().size(), 2u);
        EXPECT_NE(r.folders()[1], first);
        EXPECT_GT(startedin(r.folders()[1]), 0);
        EXPECT_TRUE(fs::exists(first + "/ZP257301.txt"));
        EXPECT_TRUE(desk.boxes.empty());
        EXPECT_TRUE(host.failures.empty());
    }
    // The sessions end with the exports; R's end takes their folders.
    EXPECT_NE(::kill(session, 0), 0);
    EXPECT_TRUE(gone(first));
    // The folders are removed by another process, so the test polls, for at most 500 waits of 10
    // ms, about 5 seconds, before it checks.
    for (int i = 0; i < 500 && !fs::is_empty(tmp); ++i) ::usleep(10000);
    EXPECT_TRUE(fs::is_empty(tmp));
}

TEST_F(RStart, ATerminalThatCannotStartIsOneFailureReport) {
    GraphState s = charted();
    RecordingHost host;
    RecordingDesk desk;
    program("R", "exit 0\n");
    // Found on PATH but no program the system can run.
    kelvor::test::writefile(bin + "/x-terminal-emulator",
                            "\x7f"
                            "ELF garbage");
    ::chmod((bin + "/x-terminal-emulator").c_str(), 0700);
    RExports r;
    r.attended = true;
    r.exportrstatistics(host, s, desk);
    ASSERT_EQ(host.failures.size(), 1u);
    EXPECT_NE(host.failures[0].find("copydatarstatsub 11 : 53 "), std::string::npos) << host.failures[0];
    EXPECT_TRUE(desk.boxes.empty());
    // The folder made for this export is not kept when the start fails, neither in the list nor on
    // disk.
    EXPECT_TRUE(r.folders().empty());
    EXPECT_TRUE(fs::is_empty(tmp));
}

TEST_F(RStart, AnUnwritableTemporaryFolderIsOneFailureReport) {
    GraphState s = charted();
    RecordingHost host;
    RecordingDesk desk;
    program("R", "exit 0\n");
    terminal();
    // With TMPDIR pointing at a plain file, no folder can be made beneath it, and this holds even
    // for a user whom permissions would not stop.
    kelvor::test::writefile(dir + "/file", "not a folder");
    ::setenv("TMPDIR", (dir + "/file").c_str(), 1);
    RExports r;
    r.attended = true;
    r.exportrstatistics(host, s, desk);
    ASSERT_EQ(host.failures.size(), 1u);
    EXPECT_NE(host.failures[0].find("copydatarstatsub 6 : 75 Path/File access error"), std::string::npos);
    EXPECT_TRUE(r.folders().empty());
    EXPECT_FALSE(fs::exists(dir + "/record"));
}

// The script as written, run by the real R with Debian's packages, offline;
// an information graph on a log axis keeps its log10 transform.
TEST_F(RStart, RealRDrawsTheChartFromTheScript) {
    std::string why;
    const std::string rscript = realrscript(why);
    // An empty path means there is no usable R here; the test is then skipped with the reason and
    // does not fail.
    if (rscript.empty()) GTEST_SKIP() << why;
    GraphState s = charted();
    s.chart.y.logarithmic = true;
    s.chart.y.title = "Item Information";
    RecordingHost host;
    RecordingDesk desk;
    RExports r;
    // Unattended, the export opens no terminal and names the folder on stderr instead, which is
    // why stderr is captured around this one call.
    r.attended = false;
    testing::internal::CaptureStderr();
    r.exportrstatistics(host, s, desk);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(r.folders().size(), 1u);
    const std::string folder = r.folders()[0];
    EXPECT_NE(err.find(folder), std::string::npos) << err;
    // A false condition in stopifnot ends R with a nonzero status, so the status covers the
    // title's quotes and the log10 transform as well as the drawing. R's output goes to out.txt
    // and is shown if a check fails.
    const int status = runr(rscript, folder,
                            "stopifnot(titles[1,1] == 'Item 1 \"a\"', inherits(gg$coordinates, 'CoordTrans'), "
                            "gg$coordinates$trans$y$name == 'log-10'); ggplot2::ggsave('t.pdf', gg)",
                            folder + "/out.txt");
    const std::string out = kelvor::test::readfile(folder + "/out.txt");
    EXPECT_EQ(status, 0) << out;
    EXPECT_GT(fs::file_size(folder + "/t.pdf"), 0u) << out;
    fs::remove(folder + "/t.pdf");
    fs::remove(folder + "/out.txt");
}

}  // namespace
