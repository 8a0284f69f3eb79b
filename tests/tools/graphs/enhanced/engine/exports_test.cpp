// The graph exports: the clipboard copies through a recording desk, the
// temporary names, the files for R, and R started in a terminal (recording
// stand-ins on PATH) or, in one test, the written script run by the real R.
#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/platform/process.h"
#include "common/platform/stopsignals.h"
#include "common/rtext.h"
#include "tests/support/scratch.h"
#include "tests/tools/graphs/enhanced/engine/engineplot.h"
#include "tests/tools/graphs/lib/recordingr.h"
#include "tools/graphs/enhanced/engine/clipboardexports.h"
#include "tools/graphs/enhanced/engine/rexport.h"

namespace fs = std::filesystem;

namespace kelvor::plotmill64 {
namespace {

using graphtest::EnginePlot;
using graphtest::RStart;
using Lines = std::vector<std::string>;
using graphtest::crlflines;

struct RecordingDesk : ExportDesk {
    void copytext(const std::string& text) override { texts.push_back(text); }
    void copypicture() override { ++pictures; }
    Lines texts;
    int pictures = 0;
};

TEST(ClipboardExports, TheTestCharacteristicCurveAsDataText) {
    EnginePlot p(graphtest::twoelements(), 9, [](GraphData& g) {
        g.testpoints.resize(3, 3);
        // The second column is the curve's y. Its -1 in the last row comes out as an empty cell
        // after the tab, and the third column does not reach the copied text.
        const double rows[3][3] = {{-2, 0.5, 0.5}, {0, 1.234567, 1}, {2, -1, 1}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) g.testpoints.set(r + 1, c + 1, rows[r][c]);
    });
    RecordingDesk desk;
    copydatatext(p.e.chart, desk, p.w);
    EXPECT_EQ(desk.texts, Lines{"Measure\tTest Characteristic Curve\r\n-2\t0.5\r\n0\t1.234567\r\n2\t\r\n"});
    EXPECT_EQ(p.w.messages, Lines{"Data on clipboard"});

    getpicture(desk, p.w);
    EXPECT_EQ(desk.pictures, 1);
    EXPECT_EQ(p.w.messages.back(), "Plot is on Clipboard! \"Paste Special Bitmap\"");
}

// Two layers of three points, a missing cell in each layer's y column.
ChartTables twolayers() {
    ChartTables t;
    t.dataXY.redim(4, 3);
    const double cells[3][4] = {{-2, 0.5, -2, 0.25}, {0, 1.25, 0, kNoValue}, {2, kNoValue, 2, 0.875}};
    // The literal is written point by point, but put takes the column first, so the indices change
    // places.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) t.dataXY.put(c + 1, r + 1, cells[r][c]);
    // Layers count from 1, and layer k draws columns 2k-1 and 2k, so two layers use up the four
    // columns.
    t.sizelayers(2);
    t.layer(1).mbscurvekind = 1;
    t.layer(2).mbscurvekind = 2;
    return t;
}

TEST(RFiles, TheDataFileHasTheTableWithPointNumbersAndNA) {
    // x1 is the point number, so column c of the table becomes x(c+1): layer 1 is x2 and x3, layer
    // 2 is x4 and x5. Numbers have five decimals and a missing cell is NA, which R reads as
    // missing in a numeric column.
    const std::string expected =
        "x1\tx2\tx3\tx4\tx5\r\n"
        "1\t-2.00000\t0.50000\t-2.00000\t0.25000\r\n"
        "2\t0.00000\t1.25000\t0.00000\tNA\r\n"
        "3\t2.00000\tNA\t2.00000\t0.87500\r\n";
    EXPECT_EQ(rdatafile(twolayers().dataXY), expected);
    // A decimal comma in the user's locale changes nothing.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    // setlocale gives null where this locale is not installed, and the check is then left out. The
    // old name was copied into a string first because a later setlocale call may overwrite what
    // the first one returned.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) {
        EXPECT_EQ(rdatafile(twolayers().dataXY), expected);
        // The locale belongs to the whole process, so it is put back for the tests that follow.
        std::setlocale(LC_ALL, old.c_str());
    }
    EXPECT_EQ(rdatafile(ChartTables{}.dataXY), "x1\r\n");  // R reads a table without rows
}

TEST(RFiles, TheTitlesFileHasOneLineForEachTitle) {
    // The heading takes the first line, so row 1 in R is the plot title, rows 2 and 3 the axis
    // titles, and row 4 the single blank that the plot line uses as its fill title.
    EXPECT_EQ(crlflines(rtitlesfile("Expected + Empirical ICC", "Measure", "Score")),
              (Lines{"Titles", "Expected + Empirical ICC", "Measure", "Score", " "}));
    // The script picks titles by row, so a line break inside one would shift the rest. CR and LF
    // each turn into a blank, hence two between a and b, a tab turns into one, and an empty title
    // is written as one blank. Quotes stay, as the script reads the file with quoting off.
    EXPECT_EQ(crlflines(rtitlesfile("a\r\nb", "", "\"q\"\tx")), (Lines{"Titles", "a  b", " ", "\"q\" x", " "}));
}

// The start of the expected plot line, before the axis limits and the layers. The break counts are
// the divisions plus one: 8 on x gives n =9 and 5 on y gives n =6.
constexpr const char* kCommonPlot =
    R"(gg <- ggplot (plotdata)  + labs(title=titles[1,1], x=titles[2,1], y=titles[3,1] , fill=titles[4,1]))"
    R"( + scale_x_continuous(breaks = scales::pretty_breaks(n =9)) + scale_y_continuous(breaks = scales::pretty_breaks(n =6)))"
    R"( + theme_bw()+ theme(panel.grid.major = element_blank(), panel.grid.minor = element_blank(), plot.title = element_text(hjust = 0.5))+ theme_Publication())";

TEST(RFiles, ThePlotLineDrawsEveryFullPairByItsKind) {
    ChartTables t;
    t.dataXY.redim(11, 2);  // five layers and a lone column
    t.sizelayers(5);
    // One kind for each layer, 1 to 5 in order. The eleventh column has no partner and must add
    // nothing to the line.
    const std::int64_t kinds[] = {0, 1, 2, 3, 5};
    for (int k = 1; k <= 5; ++k) t.layer(k).mbscurvekind = kinds[k - 1];
    XTemplate x;
    x.xdivisions = 8, x.xlowshown = -4, x.xhighshown = 4;
    YTemplate y;
    y.ydivisions = 5, y.ylowshown = 0, y.yhighshown = 1;
    // The names of layer k's pair in the data file, where x1 is the point number: layer 5 is x10
    // and x11.
    auto aes = [](int k) {
        return ", aes_string(x=\"x" + std::to_string(2 * k) + "\",y=\"x" + std::to_string(2 * k + 1) + "\")";
    };
    // A solid path comes first for each pair, then what its kind adds: 0 a second solid path, 1
    // crosses and a dashed path, 2 nothing, 3 a dotted path, 5 crosses. The order matters, since
    // ggplot draws later layers over earlier ones.
    const std::string expected = std::string(kCommonPlot) + " + coord_cartesian(xlim=c(-4,4), ylim=c(0,1))" +
                                 " + geom_path(linetype=1" + aes(1) + ") + geom_path(linetype=1" + aes(1) + ")" +
                                 " + geom_path(linetype=1" + aes(2) + ") + geom_point(shape=4, size=3" + aes(2) +
                                 ") + geom_path(linetype=2" + aes(2) + ")" + " + geom_path(linetype=1" + aes(3) + ")" +
                                 " + geom_path(linetype=1" + aes(4) + ") + geom_path(linetype = 3" + aes(4) + ")" +
                                 " + geom_path(linetype=1" + aes(5) + ") + geom_point(shape=4, size=3" + aes(5) + ")";
    EXPECT_EQ(rplotline(t, x, y), expected);
    // Very large and very small limits go into exponent form with six decimals and an unpadded
    // exponent, while 4 and 0 in the same call stay plain.
    x.xlowshown = -1234567, y.yhighshown = 0.000001234;
    EXPECT_NE(rplotline(t, x, y).find("coord_cartesian(xlim=c(-1.234567e+6,4), ylim=c(0,1.234000e-6))"),
              std::string::npos);
}

TEST(RFiles, TheStartUpScriptLineByLine) {
    const std::string plot = "gg <- ggplot (x) + geom_path(aes_string(x=\"x2\"))";
    // The data path holds a quote and a backslash, and the desktop path quotes and two bytes
    // outside ASCII, so the lines below show how each is escaped.
    const Lines lines =
        crlflines(rprofile("/t/a b/ZP1.txt", "/t/\"q\\/ZP2.txt", plot, "/home/u/My \"Desk\" caf\xC3\xA9"));
    // The last statement is one message whose text contains line breaks, so its string runs on
    // over three more lines.
    ASSERT_EQ(lines.size(), 45u + 3u);
    const Lines head = {
        "library(utils)",
        R"(formals(quit)$save <- formals(q)$save <- "no")",
        R"(packages <- c("RColorBrewer","ggplot2","ggthemes","grid","svglite"))",
        "installed <- rownames(installed.packages())",
        R"(install.packages(setdiff(packages, installed), repos = "https://cloud.r-project.org"))",
        "library(grDevices)",
        "library (ggplot2)",
        "library(grid)",
        "library(ggthemes)",
        "rm(packages, installed)",
    };
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 10), head);
    // The theme follows the packages at once: no comment naming an outside
    // source, and no web address but the package repository's.
    EXPECT_EQ(lines[10], R"(theme_Publication <- function(base_size = 14, base_family = "sans") {)");
    for (const std::string& line : lines) {
        // On a line without a hash both searches give npos and agree. On others they agree only if
        // the first hash starts the grid colour, so a comment before it would fail.
        EXPECT_EQ(line.find('#'), line.find("#f0f0f0")) << line;
        if (line.find("repos = ") == std::string::npos) {
            EXPECT_EQ(line.find("://"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(lines[37], "}");
    EXPECT_EQ(lines[38], R"(titles <- read.delim("/t/a b/ZP1.txt", header = TRUE, quote = "", encoding = "UTF-8"))");
    EXPECT_EQ(lines[39], R"(plotdata <- utils::read.delim("/t/\"q\\/ZP2.txt", header = TRUE, colClasses = "numeric"))");
    EXPECT_EQ(lines[40], R"(colnames (plotdata) = paste("x",1:ncol(plotdata),sep=""))");
    EXPECT_EQ(lines[41], "options (warn = -1)");
    EXPECT_EQ(lines[42], plot);
    EXPECT_EQ(lines[43], "print(gg)");
    // The plot line is shown to the user as a string: its blanks are taken out and its quotes
    // escaped.
    EXPECT_EQ(lines[44], R"(message ("gg<-ggplot(x)+geom_path(aes_string(x=\"x2\")))");
    EXPECT_EQ(lines[45], "To save a nice plot to your Desktop,");
    // The path is escaped twice, first as an R literal inside setwd and then as part of the
    // message's own string. A quote thus ends as three backslashes and a quote, and once R prints
    // the message the user sees a setwd call that can be typed in as it stands.
    EXPECT_EQ(lines[46], R"(> setwd(\"/home/u/My \\\"Desk\\\" caf\\xC3\\xA9\"))");
    EXPECT_EQ(lines[47], R"x(right-click on plot or > ggsave('myplot.pdf') or > ggsave('myplot.svg')"))x");
}

TEST_F(RStart, WithoutRNothingIsWrittenAndTheNextPressSearchesAgain) {
    EnginePlot p(graphtest::onescale(), 2);
    RExports r;
    // With attended set the export goes on to start R in a terminal; without it the files are only
    // written.
    r.attended = true;
    terminal();
    r.exportrstatistics(p.e, p.w);
    EXPECT_EQ(p.w.messages, Lines{"R Statistics not found"});
    EXPECT_TRUE(fs::is_empty(tmp));

    // R appears between the two presses, so this passes only if the failed search was not
    // remembered.
    program("R", "exit 0\n");
    r.exportrstatistics(p.e, p.w);
    // Still the one message of the first press: the second added none.
    EXPECT_EQ(p.w.messages.size(), 1u);
    EXPECT_EQ(r.rstatpath, bin + "/R");
    EXPECT_EQ(r.folders().size(), 1u);
}

TEST_F(RStart, WithoutATerminalNothingIsWritten) {
    EnginePlot p(graphtest::onescale(), 2);
    RExports r;
    r.attended = true;
    program("R", "exit 0\n");
    r.exportrstatistics(p.e, p.w);
    // What is missing is named, and R is not.
    EXPECT_EQ(p.w.messages, Lines{"no terminal program to run R in: install xterm or set x-terminal-emulator"});
    EXPECT_TRUE(fs::is_empty(tmp));
    // Only xterm is there now, so the search has to go past x-terminal-emulator, which it looks
    // for as well.
    terminal("xterm");  // the second choice
    r.exportrstatistics(p.e, p.w);
    EXPECT_EQ(p.w.messages.size(), 1u);
    // xterm takes the command to run after -e, so the option has to be among the recorded
    // arguments.
    EXPECT_EQ(record().at(3), "-e");
}

TEST_F(RStart, ATerminalThatCannotStartIsNamedNotR) {
    EnginePlot p(graphtest::onescale(), 2);
    program("R", "exit 0\n");
    // Found on PATH but no program the system can run.
    test::writefile(bin + "/x-terminal-emulator",
                    "\x7f"
                    "ELF garbage");
    ::chmod((bin + "/x-terminal-emulator").c_str(), 0700);
    RExports r;
    r.attended = true;
    r.exportrstatistics(p.e, p.w);
    ASSERT_EQ(p.w.messages.size(), 1u);
    // The reason is taken from error(), so the next check makes sure that the message does not end
    // in an empty one.
    EXPECT_EQ(p.w.messages[0], "the terminal program to run R in could not be started: " + r.error());
    EXPECT_FALSE(r.error().empty());
    EXPECT_FALSE(p.w.ended);
    // The files are written before the terminal is started, so a failed start has to take the
    // folder away again, from the list as well as from the disk.
    EXPECT_TRUE(r.folders().empty());
    EXPECT_TRUE(fs::is_empty(tmp));
}

TEST_F(RStart, AnUnwritableTemporaryFolderEndsTheProgramWithNothingWritten) {
    EnginePlot p(graphtest::onescale(), 2);
    program("R", "exit 0\n");
    terminal();
    // A plain file as TMPDIR stops a folder from being made even for root, whom permission bits
    // would not hold back.
    test::writefile(dir + "/file", "not a folder");
    ::setenv("TMPDIR", (dir + "/file").c_str(), 1);
    RExports r;
    r.attended = true;
    r.exportrstatistics(p.e, p.w);
    EXPECT_EQ(p.w.messages, Lines{"Cannot write temporary file"});
    // Unlike a missing R or terminal, which leaves the window open, this failure ends the program.
    EXPECT_TRUE(p.w.ended);
    EXPECT_TRUE(r.folders().empty());
    EXPECT_FALSE(fs::exists(dir + "/record"));
}

TEST_F(RStart, RStartsInATerminalInAPrivateFolderAndEndsWithTheExports) {
    EnginePlot p(graphtest::onescale(), 2);
    rprogram();
    terminal();
    std::string folder;
    pid_t session = 0;
    {
        RExports r;
        r.attended = true;
        // Fixes the number in the file names, which are ZP, this text and a two-digit counter, so
        // that the names can be checked literally.
        r.names = TemporaryNames("2573");
        r.exportrstatistics(p.e, p.w);
        EXPECT_TRUE(p.w.messages.empty());
        ASSERT_EQ(r.folders().size(), 1u);
        folder = r.folders()[0];
        EXPECT_EQ(fs::path(folder).parent_path(), fs::path(tmp));
        // Kept outside the scope, as the process is probed again once r is gone.
        session = startedin(folder);
        ASSERT_GT(session, 0);

        // The data file first, then the titles, both named in the script as R literals.
        const std::string data = folder + "/ZP257301.txt", titles = folder + "/ZP257302.txt";
        EXPECT_EQ(test::readfile(data), rdatafile(p.e.chart.dataXY));
        const Lines titlelines = test::readlines(titles);
        // The heading, the three titles and the blank fill title.
        ASSERT_EQ(titlelines.size(), 5u);
        EXPECT_EQ(titlelines[1], windowtitle(p.s.Buttoncaption));
        EXPECT_EQ(titlelines[1].find('\n'), std::string::npos);
        const Lines script = test::readlines(folder + "/.Rprofile");
        ASSERT_EQ(script.size(), 48u);
        EXPECT_EQ(script[38].find("titles <- read.delim(" + rstring(titles)), 0u);
        EXPECT_EQ(script[39],
                  "plotdata <- utils::read.delim(" + rstring(data) + ", header = TRUE, colClasses = \"numeric\")");

        // A second export: a folder of its own, the counter going on.
        r.exportrstatistics(p.e, p.w);
        ASSERT_EQ(r.folders().size(), 2u);
        EXPECT_GT(startedin(r.folders()[1]), 0);
        // The second folder's first file is 03, not 01: the counter belongs to the RExports object
        // and not to the folder.
        EXPECT_TRUE(fs::exists(r.folders()[1] + "/ZP257303.txt"));
        EXPECT_TRUE(fs::exists(folder + "/ZP257301.txt"));
    }
    // The sessions ended with the exports, and R's end took their folders.
    EXPECT_NE(::kill(session, 0), 0);
    EXPECT_TRUE(gone(folder));
    // The folders are removed as the sessions end, apart from this process, so the test polls for
    // up to 5 seconds (500 times 10 ms) before it judges.
    for (int i = 0; i < 500 && !fs::is_empty(tmp); ++i) ::usleep(10000);
    EXPECT_TRUE(fs::is_empty(tmp));
}

// A session's folder lives as long as its R: gone when R ends while the
// program runs on, kept while R runs on after the program (or its terminal)
// has ended. What R's user saved there stays, in the folder.
TEST_F(RStart, TheFolderLivesAsLongAsR) {
    EnginePlot p(graphtest::onescale(), 2);
    struct Case {
        const char* what;
        bool launcher, save;
    };
    for (const Case& c : {Case{"R ends first", false, false}, Case{"the program ends first", true, false},
                          Case{"R leaves a file of the user's", false, true}}) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture folder, so the record of the case before is cleared; left
        // there, it could be taken for this case's start.
        fs::remove(dir + "/record");
        fs::remove(dir + "/record.r");
        fs::remove(dir + "/record.go");
        rprogram(c.save);
        if (c.launcher)
            launcher();
        else
            terminal();
        std::string folder;
        {
            RExports r;
            r.attended = true;
            r.exportrstatistics(p.e, p.w);
            ASSERT_EQ(r.folders().size(), 1u);
            folder = r.folders()[0];
            ASSERT_GT(startedin(folder), 0);
            EXPECT_TRUE(fs::exists(folder + "/.Rprofile"));
            // R is let go while r still exists, so the removal seen here cannot come from the end
            // of r.
            if (!c.launcher) {
                go();
                if (c.save) {
                    // Only the user's file is left.
                    EXPECT_TRUE(gone(folder + "/.Rprofile"));
                    ::usleep(100000);
                    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
                } else {
                    EXPECT_TRUE(gone(folder));
                }
            }
        }
        // By now r has been destroyed, and its end must not have touched the folder of an R that
        // is still running.
        if (c.launcher) {
            // R runs on in its folder after the program's end.
            ::usleep(100000);
            EXPECT_TRUE(fs::exists(folder + "/.Rprofile"));
            go();
            EXPECT_TRUE(gone(folder));
        }
        if (c.save) {
            EXPECT_TRUE(fs::exists(folder + "/myplot.pdf"));
            // The export leaves a folder with a user's file in it, so the test clears it away
            // itself before the next case.
            fs::remove_all(folder);
        }
        EXPECT_TRUE(p.w.messages.empty());
    }
}

// A stop of the program, even one that ends it at once, leaves the folder
// handed to a live R session as it is: R runs on in it and removes it when
// it ends.
TEST_F(RStart, AStopOfTheProgramLeavesALiveRsFolder) {
    EnginePlot p(graphtest::onescale(), 2);
    rprogram();
    launcher();
    int report[2];
    // Not inherited by R, which would hold it open.
    ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
    // The stop ends a whole process, so it is tried in a child, which hands the folder's name back
    // through the pipe.
    const pid_t program = ::fork();
    if (program == 0) {
        ::close(report[0]);
        // Set before the export, so that the SIGTERM raised below meets the program's own handling
        // and not the default action, which would end the child by signal instead of an exit
        // status.
        platform::installstopsignals(platform::StopMode::immediate);
        RExports r;
        r.attended = true;
        r.exportrstatistics(p.e, p.w);
        // A failed check in the child would not reach the parent's test result, so a failed export
        // is passed on as an empty name, which the parent asserts against.
        const std::string folder = r.folders().empty() ? std::string() : r.folders()[0];
        (void)!::write(report[1], folder.data(), folder.size());
        ::close(report[1]);
        ::raise(SIGTERM);
        ::_exit(7);  // never reached
    }
    ::close(report[1]);
    std::string folder;
    char buffer[4096];
    // The loop ends at end of file, which comes only when no process holds the write end; that is
    // why the parent closed its copy first.
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) folder.append(buffer, std::size_t(n));
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFEXITED(status));
    // 2 is the status of the immediate stop, while 7 would mean that the raise had returned.
    EXPECT_EQ(WEXITSTATUS(status), 2);
    ASSERT_FALSE(folder.empty());
    ASSERT_GT(startedin(folder), 0);
    ::usleep(100000);
    // The start-up script and the two files it reads.
    EXPECT_TRUE(fs::exists(folder + "/.Rprofile"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
    go();
    EXPECT_TRUE(gone(folder));
}

TEST_F(RStart, UnattendedTheFilesAreWrittenAndNamedButNothingStarts) {
    EnginePlot p(graphtest::onescale(), 2);
    program("R", "exit 0\n");
    terminal();
    RExports r;
    r.attended = false;
    // Unattended, the folder is named on stderr and not in a window message, so the output is
    // captured.
    testing::internal::CaptureStderr();
    r.exportrstatistics(p.e, p.w);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(r.folders().size(), 1u);
    EXPECT_NE(err.find(r.folders()[0]), std::string::npos) << err;
    EXPECT_TRUE(fs::exists(r.folders()[0] + "/.Rprofile"));
    EXPECT_TRUE(p.w.messages.empty());
    ::usleep(100000);
    // A started terminal would have left a record within the wait above.
    EXPECT_FALSE(fs::exists(dir + "/record"));
}

// The script as written, run by the real R with Debian's packages, offline.
TEST_F(RStart, RealRDrawsTheGraphFromTheScript) {
    std::string why;
    const std::string rscript = realrscript(why);
    // Where the real R cannot be used this way the test is skipped with the reason, not failed.
    if (rscript.empty()) GTEST_SKIP() << why;
    EnginePlot p(graphtest::onescale(), 2);
    // Set after the axes are built, so the export takes this title; the quotes and the UTF-8
    // letter have to survive both the titles file and R's reading of it.
    p.e.chart.mbsxtitle = "Measure \"on\" caf\xC3\xA9";
    RExports r;
    r.attended = false;
    // The trailing backslash would swallow the closing quote of an R string if it were not
    // escaped.
    r.desktop = dir + "/Desk \"top\"\\";
    testing::internal::CaptureStderr();
    r.exportrstatistics(p.e, p.w);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(r.folders().size(), 1u);
    const std::string folder = r.folders()[0];
    // R reads the folder's .Rprofile first; the plot's x title must be the one written.
    const int status = runr(rscript, folder,
                            "stopifnot(titles[2,1] == \"Measure \\\"on\\\" caf\\u00e9\"); "
                            "ggplot2::ggsave(\"t.pdf\", gg)",
                            folder + "/out.txt");
    const std::string out = test::readfile(folder + "/out.txt");
    // stopifnot ends R with an error status when the title differs, and R's output is then shown.
    EXPECT_EQ(status, 0) << out;
    EXPECT_GT(fs::file_size(folder + "/t.pdf"), 0u) << out;
    // The message names the desktop as R code that sets it.
    EXPECT_NE(out.find("> setwd(" + rstring(r.desktop) + ")"), std::string::npos) << out;
    fs::remove(folder + "/t.pdf");
    fs::remove(folder + "/out.txt");
}

}  // namespace
}  // namespace kelvor::plotmill64
