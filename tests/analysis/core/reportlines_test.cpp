// The report line: box characters in every form, line ends, trailing blanks,
// HTML, screen mode, the title block and the frame lines.
#include "analysis/core/reportlines.h"

#include <gtest/gtest.h>

#include "analysis/core/files.h"
#include "tests/analysis/core/reportfixture.h"

using namespace kelvor;
using test::readfile;

namespace {
// The length is given, so exactly fourteen codes are taken whatever follows them.
std::string allcodes() { return std::string(kBoxCodes, 14); }
}  // namespace

TEST(BoxCodes, EveryFormFollowsTheSearchOrder) {
    struct Case {
        void (*convert)(std::string&);
        std::string expected;
    };
    // The expected strings are matched by position: the nth character stands for the nth box code.
    // ASCII has fewer shapes, so several codes share "+", "|" or "*", and the conversion cannot be
    // undone.
    const Case cases[] = {
        {boxascii, "-||+|+-++-+***"},
        {boxcodepage, "\xC4\xB3\xC3\xC5\xB4\xDA\xC2\xBF\xC0\xC1\xD9\xD8\xB5\xC6"},
        {boxblank, std::string(14, ' ')},
    };
    for (const Case& c : cases) {
        std::string line = "a" + allcodes() + "z";
        c.convert(line);
        EXPECT_EQ(line, "a" + c.expected + "z");
    }
    // A started value of 1 says the page opening is already written, so only the converted codes
    // and the line end come back.
    int started = 1;
    EXPECT_EQ(boxhtml(allcodes(), started, "", ""),
              "&#9472;&#9474;&#9500;&#9532;&#9508;&#9484;&#9516;&#9488;&#9492;&#9524;&#9496;"
              "&#9578;&#9569;&#9566;<br>");
}

TEST(BoxCodes, HtmlBlanksPrefixAndEscapes) {
    int started = 0;
    // Runs of blanks alternate between a fixed and a plain blank, since a browser would fold plain
    // ones into one: three become "&nbsp; &nbsp;" and two become " &nbsp;". Trailing blanks are
    // dropped. The call also sets started, so the opening is not repeated.
    EXPECT_EQ(boxhtml("   a  b   ", started, "Lucida Console, Courier New", " "),
              "<BODY><FONT FACE='Lucida Console, Courier New'>&nbsp; &nbsp;a &nbsp;b<br>");
    EXPECT_EQ(started, 1);
    EXPECT_EQ(boxhtml("", started, "x", " "), "<br>");
    EXPECT_EQ(boxhtml("    ", started, "x", " "), "<br>");
    EXPECT_EQ(boxhtml("a<b & \"c\">", started, "x", " "), "a&lt;b &amp; &quot;c&quot;&gt;<br>");
    started = 0;
    // The font name is escaped like the text, and "Y" as the last argument adds the bold tag to
    // the opening.
    EXPECT_EQ(boxhtml("x", started, "A&B", "Y"), "<BODY><FONT FACE='A&amp;B'><B>x<br>");
}

TEST(BoxCodes, FrameLinesFromAPicture) {
    const std::string picture = "x-----x---x";
    auto codes = [](std::initializer_list<int> parts) {
        std::string t;
        for (int c : parts) t += static_cast<char>(c);
        return t;
    };
    const std::string five(5, '\x0E'), three(3, '\x0E');
    // An x becomes a corner or junction according to its place in the line and the part of the
    // frame. At the top the first x gives 22, the inner one 23 and the last 24, and each "-" gives
    // the horizontal code 14.
    EXPECT_EQ(frameline(picture, "top", 0, TextForm::ascii), codes({22}) + five + codes({23}) + three + codes({24}));
    EXPECT_EQ(frameline(picture, "mid", 0, TextForm::ascii), codes({16}) + five + codes({20}) + three + codes({21}));
    EXPECT_EQ(frameline(picture, "bot", 0, TextForm::ascii), codes({25}) + five + codes({28}) + three + codes({29}));
    // A column separator alone between blanks.
    EXPECT_EQ(frameline(" x ", "mid", 0, TextForm::ascii), " " + codes({15}) + " ");
    EXPECT_EQ(frameline(" x ", "top", 0, TextForm::ascii), " " + codes({14}) + " ");
    // Axis ticks of the probability plots in ASCII.
    EXPECT_EQ(frameline("-x-", "top", 91, TextForm::ascii), codes({14, 20, 14}));
    // In ASCII the top junction 23 would be written as "-" and vanish in the axis, so the ASCII
    // form takes the cross 20, which shows as "+". The drawing form can keep 23.
    EXPECT_EQ(frameline("-x-", "top", 91, TextForm::drawing), codes({14, 23, 14}));
    // On a side line an x turns into "@" and not into a box code. Characters other than x and "-"
    // pass through unchanged, as the next case shows too.
    EXPECT_EQ(frameline("-x x", "side", 0, TextForm::ascii), codes({14}) + "@ @");
    EXPECT_EQ(frameline("ab-c", "top", 0, TextForm::ascii), "ab" + codes({14}) + "c");
}

TEST(BoxCodes, BlankToEnd) {
    // One leading blank moves to the end, so the length stays the same. Text without a leading
    // blank is left alone.
    EXPECT_EQ(blanktoend(" abc"), "abc ");
    EXPECT_EQ(blanktoend("abc"), "abc");
    EXPECT_EQ(blanktoend(""), "");
}

TEST(ReportLine, EachTableFormatWithCrLf) {
    struct Case {
        std::string format, boxshow, expected;
    };
    // The box code stands before two trailing blanks, so one line shows both how the code is
    // converted and whether the blanks survive: ASCII and HTML cut them, the code page form keeps
    // them. With boxes off the code itself turns into a blank, which ASCII and HTML then cut as
    // well.
    const std::string line = std::string("  ab") + '\x0E' + "  ";
    const Case cases[] = {
        {"Y", "Y", "  ab-\r\n"},
        {"N", "Y", "  ab\xC4  \r\n"},
        {"W", "Y", "<BODY><FONT FACE='Lucida Console, Andale Mono, Courier New'>&nbsp; ab&#9472;<br>\r\n"},
        {"Y", "N", "  ab\r\n"},
        {"N", "N", "  ab   \r\n"},
        {"W", "N", "<BODY><FONT FACE='Lucida Console, Andale Mono, Courier New'>&nbsp; ab<br>\r\n"},
    };
    for (const Case& c : cases) {
        test::ReportFixture f;
        ASSERT_TRUE(openreport(f.a, f.path("r.txt")));
        // Set after the open, because opening a report can choose the format itself from the file
        // name, as the .htm test below relies on.
        f.a.settings.tableformat = choiceof<TextForm>(c.format);
        f.a.settings.boxshow = choiceof<YesNo>(c.boxshow);
        RunReport(f.a).line(line);
        RunFiles(f.a).close(1);
        EXPECT_EQ(readfile(f.path("r.txt")), c.expected) << c.format << c.boxshow;
    }
}

TEST(ReportLine, HtmlPrefixOncePerFile) {
    test::ReportFixture f;
    f.a.settings.webpagebold = "Y";
    ASSERT_TRUE(openreport(f.a, f.path("r.htm")));
    EXPECT_EQ(lettertext(f.a.settings.tableformat), "W");
    RunReport(f.a).line("Title");
    RunReport(f.a).line("");
    // Opening the next report ends the first one, which is read back complete below without a
    // close of its own. The new file needs its own page opening, so the started mark must not
    // carry over.
    ASSERT_TRUE(openreport(f.a, f.path("s.html")));
    RunReport(f.a).line("x");
    RunFiles(f.a).close(1);
    const std::string prefix = "<BODY><FONT FACE='Lucida Console, Andale Mono, Courier New'><B>";
    EXPECT_EQ(readfile(f.path("r.htm")), prefix + "Title<br>\r\n<br>\r\n");
    EXPECT_EQ(readfile(f.path("s.html")), prefix + "x<br>\r\n");
}

TEST(ReportLine, NothingWhileOffOrStopping) {
    test::ReportFixture f;
    ASSERT_TRUE(openreport(f.a, f.path("r.txt")));
    // While the report is switched off, title and line both write nothing, even though a file is
    // open and a title and table heading are set.
    f.a.report.reporton = "N";
    f.a.settings.title = "T";
    f.a.report.tablehead = "Table 7";
    RunReport(f.a).title();
    RunReport(f.a).line("off");
    f.a.report.reporton = "Y";
    f.a.run.runstate = RunState::stopping;
    RunReport(f.a).line("stopping");
    // Back to running before the close, so that for the last line the lack of an open file is the
    // only reason left to drop it.
    f.a.run.runstate = RunState::running;
    RunFiles(f.a).close(1);
    EXPECT_EQ(readfile(f.path("r.txt")), "");
    RunReport(f.a).line("no report file open");  // dropped without a word
    EXPECT_TRUE(f.host.lines.empty());
}

TEST(ReportLine, ScreenModeShowsAsciiBoxesAndKeepsTheFileAlone) {
    test::ReportFixture f;
    ASSERT_TRUE(openreport(f.a, f.path("r.txt")));
    // The drawing format is chosen on purpose: the screen still gets ASCII boxes. The trailing
    // blanks, which the ASCII file form cuts, are kept on the screen.
    f.a.settings.tableformat = TextForm::drawing;
    f.a.report.screenmode = -1;
    RunReport(f.a).line(std::string("a") + '\x16' + '\x0E' + "  ");
    RunFiles(f.a).close(1);
    EXPECT_EQ(readfile(f.path("r.txt")), "");
    ASSERT_EQ(f.host.texts.size(), 1u);
    EXPECT_EQ(f.host.texts[0].text, "a+-  ");
    EXPECT_EQ(f.host.texts[0].colour, kBlack);
    // Opening a table file ends screen mode.
    ASSERT_TRUE(openreport(f.a, f.path("t.txt")));
    EXPECT_EQ(f.a.report.screenmode, 0);
}

TEST(ReportLine, TitleBlockWithPageBreak) {
    test::ReportFixture f;
    ASSERT_TRUE(openreport(f.a, f.path("r.txt")));
    // A leading "^" is not printed but asks for a new page: a form feed goes in front of the
    // title, after the blank line. The second block, without it, has none. In both, the table
    // heading gets a closing full stop.
    f.a.settings.title = "^Essay ratings";
    f.a.report.tablehead = "Table 7.1  Examinees Measurement Report";
    RunReport(f.a).heading(f.a.report.tablehead);
    f.a.settings.title = "Plain";
    RunReport(f.a).title();
    RunFiles(f.a).close(1);
    EXPECT_EQ(readfile(f.path("r.txt")),
              "\r\n\fEssay ratings\r\nTable 7.1  Examinees Measurement Report.\r\n\r\n"
              "\r\nPlain\r\nTable 7.1  Examinees Measurement Report.\r\n\r\n");
    EXPECT_TRUE(f.host.shows("Table 7.1  Examinees Measurement Report"));
}

TEST(ReportLine, AFailedWriteStopsTheRunNamingTheFile) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    test::ReportFixture f;
    f.a.run.batch = true;
    ASSERT_TRUE(openreport(f.a, "/dev/full"));
    // No close follows, so the failure has to be noticed by the line itself. The report's name is
    // cleared as well, which leaves no report for later lines to go to.
    RunReport(f.a).line("a line that cannot be written");
    EXPECT_EQ(f.a.run.runstate, RunState::stopping);
    EXPECT_TRUE(f.a.report.reportfilename.empty());
    EXPECT_TRUE(f.showsPart("Failure writing output file: /dev/full"));
}
