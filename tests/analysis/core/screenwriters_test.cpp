// The screen writers: held warnings, colours, screen mode and Iteration bars.
#include <gtest/gtest.h>

#include "analysis/core/files.h"
#include "analysis/core/progressline.h"
#include "analysis/core/reportlines.h"
#include "tests/analysis/core/reportfixture.h"

using namespace kelvor;
using test::readfile;

TEST(Warnings, HeldUntilTheReportHasItsHeadingThenWrittenOnce) {
    test::ReportFixture f;
    warnline(f.a, "Warning (1)! early");
    ASSERT_EQ(f.host.texts.size(), 1u);
    EXPECT_EQ(f.host.texts[0].colour, kRed);
    EXPECT_TRUE(f.host.texts[0].bold);
    EXPECT_EQ(f.host.texts[0].kind, ScreenLine::red);

    ASSERT_TRUE(openreport(f.a, f.path("r.txt")));
    reportline(f.a, "Kelvor Version No. 3.87.0");
    writeheldmessages(f.a);
    warnline(f.a, "Warning (2)! later");
    writeheldmessages(f.a);  // nothing is held any more
    closefile(f.a, 1);
    EXPECT_EQ(readfile(f.path("r.txt")),
              "Kelvor Version No. 3.87.0\r\n Messages:\r\nWarning (1)! early\r\n\r\n"
              "Warning (2)! later\r\n");
    // Once begun, a warning without a report file is shown only.
    warnline(f.a, "Warning (3)! no file");
    EXPECT_EQ(f.a.report.messages.size(), 1u);
    EXPECT_TRUE(f.host.shows("Warning (3)! no file"));
}

TEST(Warnings, NoMessagesBlockWithoutWarnings) {
    test::ReportFixture f;
    ASSERT_TRUE(openreport(f.a, f.path("r.txt")));
    writeheldmessages(f.a);
    closefile(f.a, 1);
    EXPECT_EQ(readfile(f.path("r.txt")), "");
    EXPECT_TRUE(f.a.report.messagesout);
}

TEST(ScreenWriters, ColoursCycleFromThePreviousText) {
    test::ReportFixture f;
    showline(f.a, "status");
    for (int i = 0; i < 5; ++i) colourline(f.a, "line");
    showmark(f.a, ".");
    redline(f.a, "red");
    colourline(f.a, "after red");
    const std::uint32_t expected[] = {kBlack, kMagenta, kBlue, kRed,
                                      kBlack, kMagenta, kBlue, kRed, kBlack};
    ASSERT_EQ(f.host.texts.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(f.host.texts[i].colour, expected[i]) << i;
    EXPECT_EQ(f.host.texts[6].kind, ScreenLine::mark);
    EXPECT_EQ(f.host.texts[1].kind, ScreenLine::colour);
}

TEST(ScreenWriters, IterationBarsOffStillOffersFastForward) {
    test::ReportFixture f;
    f.a.settings.iterationbars = "N";
    f.a.run.progressdue = true;
    showmark(f.a, ">");
    colourline(f.a, "<");
    showtext(f.a, " Iter=1");
    colourline(f.a, "plain");
    EXPECT_TRUE(f.host.texts.empty());
    EXPECT_EQ(f.host.fastforwardoffers, 2);
    EXPECT_FALSE(f.a.run.progressdue);
}

TEST(ScreenWriters, ScreenModeKeepsTheBoxForTheTable) {
    test::ReportFixture f;
    f.a.report.screenmode = -1;
    showline(f.a, "status");
    showtext(f.a, "text");
    showtextcolour(f.a, "blue", kBlue);
    colourline(f.a, "colour");
    redline(f.a, "red");
    EXPECT_TRUE(f.host.texts.empty());
    std::string framed = std::string("a") + '\x0F' + "b";
    screenline(f.a, framed);
    EXPECT_EQ(framed, "a|b");
    ASSERT_EQ(f.host.texts.size(), 1u);
    EXPECT_EQ(f.host.texts[0].text, "a|b");
}

TEST(ScreenWriters, StatusLinesShowBoxesAsAsciiAndStopWithTheRun) {
    test::ReportFixture f;
    showline(f.a, std::string("x") + '\x14' + "y");
    EXPECT_TRUE(f.host.shows("x+y"));
    showtextcolour(f.a, "t", kBlue);
    EXPECT_EQ(f.host.texts.back().kind, ScreenLine::mark);
    EXPECT_EQ(f.host.texts.back().colour, kBlue);
    f.a.run.runstate = RunState::stopping;
    int polls = f.host.pumps;
    showline(f.a, "gone");
    redline(f.a, "gone");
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
    showline(f.a, "first");
    redline(f.a, "second");
    colourline(f.a, "third");
    std::int64_t count = 1;
    progresstick(f.a, count);
    EXPECT_TRUE(f.host.shows("first"));
    EXPECT_TRUE(f.host.shows("third"));
    EXPECT_FALSE(stopping(f.a));
    EXPECT_FALSE(f.a.run.paused);
    EXPECT_TRUE(f.a.host.commands().waiting(HostCommandKind::cancel));
    EXPECT_TRUE(f.a.host.commands().waiting(HostCommandKind::pause));
}
