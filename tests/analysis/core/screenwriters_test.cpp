// The screen writers: held warnings, colours, screen mode and Iteration bars.
#include <gtest/gtest.h>

#include "analysis/core/files.h"
#include "analysis/core/progressline.h"
#include "analysis/core/reportlines.h"
#include "tests/analysis/core/reportfixture.h"

using namespace kelvor;
using test::readfile;

// A warning given before the report has its heading is shown at once and also held in the message
// list. writeheldmessages then puts a " Messages:" block with an empty line after it into the
// file. From then on a warning goes straight to the open file, so the second call adds nothing.
TEST(Warnings, HeldUntilTheReportHasItsHeadingThenWrittenOnce) {
    test::ReportFixture f;
    RunReport(f.a).warn("Warning (1)! early");
    ASSERT_EQ(f.host.texts.size(), 1u);
    EXPECT_EQ(f.host.texts[0].colour, kRed);
    EXPECT_TRUE(f.host.texts[0].bold);
    EXPECT_EQ(f.host.texts[0].kind, ScreenLine::red);

    ASSERT_TRUE(openreport(f.a, f.path("r.txt")));
    RunReport(f.a).line("Kelvor Version No. 3.87.0");
    {
        RunReport report(f.a);
        writeheldmessages(report, f.a.report);
    }
    RunReport(f.a).warn("Warning (2)! later");
    {
        RunReport report(f.a);
        writeheldmessages(report, f.a.report);
    }  // nothing is held any more
    RunFiles(f.a).close(1);
    EXPECT_EQ(readfile(f.path("r.txt")),
              "Kelvor Version No. 3.87.0\r\n Messages:\r\nWarning (1)! early\r\n\r\n"
              "Warning (2)! later\r\n");
    // Once begun, a warning without a report file is shown only.
    RunReport(f.a).warn("Warning (3)! no file");
    // Still 1: the early warning stays in the list after it is written, and neither of the later
    // two was added. The list's size therefore does not tell whether something is still to be
    // written.
    EXPECT_EQ(f.a.report.messages.size(), 1u);
    EXPECT_TRUE(f.host.shows("Warning (3)! no file"));
}

// With nothing held, not even the " Messages:" heading is written, yet messagesout is set, so the
// block counts as done.
TEST(Warnings, NoMessagesBlockWithoutWarnings) {
    test::ReportFixture f;
    ASSERT_TRUE(openreport(f.a, f.path("r.txt")));
    {
        RunReport report(f.a);
        writeheldmessages(report, f.a.report);
    }
    RunFiles(f.a).close(1);
    EXPECT_EQ(readfile(f.path("r.txt")), "");
    EXPECT_TRUE(f.a.report.messagesout);
}

// The cycle is black, magenta, blue, red and black again, and each step follows from the colour
// shown last, whichever writer showed it. The mark after the fifth line (magenta) is therefore
// blue, and the line after the red text is black.
TEST(ScreenWriters, ColoursCycleFromThePreviousText) {
    test::ReportFixture f;
    RunReport(f.a).show("status");
    for (int i = 0; i < 5; ++i) colourline(f.a, "line");
    showmark(f.a, ".");
    RunReport(f.a).red("red");
    colourline(f.a, "after red");
    const std::uint32_t expected[] = {kBlack, kMagenta, kBlue, kRed, kBlack, kMagenta, kBlue, kRed, kBlack};
    ASSERT_EQ(f.host.texts.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(f.host.texts[i].colour, expected[i]) << i;
    EXPECT_EQ(f.host.texts[6].kind, ScreenLine::mark);
    EXPECT_EQ(f.host.texts[1].kind, ScreenLine::colour);
}

// None of the four calls reaches the screen, but between them they still make two offers to fast
// forward. The progress mark that was due is cleared although nothing was drawn, so it does not
// stay due.
TEST(ScreenWriters, IterationBarsOffStillOffersFastForward) {
    test::ReportFixture f;
    f.a.settings.iterationbars = YesNo::no;
    f.a.run.progressdue = true;
    showmark(f.a, ">");
    colourline(f.a, "<");
    RunReport(f.a).text(" Iter=1");
    colourline(f.a, "plain");
    EXPECT_TRUE(f.host.texts.empty());
    EXPECT_EQ(f.host.fastforwardoffers, 2);
    EXPECT_FALSE(f.a.run.progressdue);
}

// While screenmode is set, the five ordinary writers show nothing and only screenline gets
// through.
TEST(ScreenWriters, ScreenModeKeepsTheBoxForTheTable) {
    test::ReportFixture f;
    f.a.report.screenmode = -1;
    RunReport(f.a).show("status");
    RunReport(f.a).text("text");
    RunReport(f.a).textcolour("blue", kBlue);
    colourline(f.a, "colour");
    RunReport(f.a).red("red");
    EXPECT_TRUE(f.host.texts.empty());
    // The frame character is joined on as a char of its own: in one literal, "\x0Fb" would be read
    // as a single escape, since b is a hex digit. screenline replaces it with "|" in the caller's
    // own string, which is why framed itself is checked afterwards.
    std::string framed = std::string("a") + '\x0F' + "b";
    screenline(f.a, framed);
    EXPECT_EQ(framed, "a|b");
    ASSERT_EQ(f.host.texts.size(), 1u);
    EXPECT_EQ(f.host.texts[0].text, "a|b");
}

TEST(ScreenWriters, StatusLinesShowBoxesAsAsciiAndStopWithTheRun) {
    test::ReportFixture f;
    RunReport(f.a).show(std::string("x") + '\x14' + "y");
    EXPECT_TRUE(f.host.shows("x+y"));
    RunReport(f.a).textcolour("t", kBlue);
    EXPECT_EQ(f.host.texts.back().kind, ScreenLine::mark);
    EXPECT_EQ(f.host.texts.back().colour, kBlue);
    f.a.run.runstate = RunState::stopping;
    // Taken after the stop is marked, so the rise checked below can come only from the three calls
    // that show nothing.
    int polls = f.host.pumps;
    RunReport(f.a).show("gone");
    RunReport(f.a).red("gone");
    colourline(f.a, "gone");
    EXPECT_FALSE(f.host.shows("gone"));
    EXPECT_GT(f.host.pumps, polls);  // the key poll still runs
}

// Screen lines never poll: a cancel or a pause the window posted waits in the
// queue for the run's next key poll, and the lines still show.
TEST(ScreenWriters, LeaveTheHostsCommandsToTheKeyPoll) {
    test::ReportFixture f;
    f.a.host.commands().post({HostCommandKind::pause});
    f.a.host.commands().post({HostCommandKind::cancel});
    RunReport(f.a).show("first");
    RunReport(f.a).red("second");
    colourline(f.a, "third");
    std::int64_t count = 1;
    progresstick(f.a, count);
    EXPECT_TRUE(f.host.shows("first"));
    EXPECT_TRUE(f.host.shows("third"));
    // A key poll that took the cancel would have marked the run as stopping, and one that took the
    // pause could have left it paused. Both marks must be unset and both commands still waiting.
    EXPECT_FALSE(stopping(f.a));
    EXPECT_FALSE(f.a.run.paused);
    EXPECT_TRUE(f.a.host.commands().waiting(HostCommandKind::cancel));
    EXPECT_TRUE(f.a.host.commands().waiting(HostCommandKind::pause));
}
