/*
 * Checks the banner text, the small string and message box helpers, and how a message in a batch
 * run leads to a stop. The helpers are called directly, with results compared in place. The batch
 * test needs a whole run and a fixed order: report opened, batch set, message shown, then a key
 * poll inside a Driving scope, where the recorded cancel becomes a RunStop.
 */
#include "analysis/core/formutils.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "analysis/core/banner.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/reportlines.h"
#include "analysis/core/runstop.h"
#include "analysis/state/analysis.h"
#include "tests/analysis/core/testhost.h"
#include "tests/support/scratch.h"

using namespace kelvor;

TEST(Banner, VersionNumbersWithoutLeadingZeros) {
    EXPECT_EQ(bannertext(), "Kelvor Version No. 3.87.0");
    EXPECT_EQ(bannertext({4, 5, 12}), "Kelvor Version No. 4.5.12");
}

TEST(FormUtils, RepcharAndStripquotes) {
    // A count of zero or less gives an empty string, and of a longer pattern only the first
    // character is repeated.
    EXPECT_EQ(repchar(0, "="), "");
    EXPECT_EQ(repchar(-3, "="), "");
    EXPECT_EQ(repchar(3, "=-"), "===");
    // Outer blanks go first, then enclosing quotes of both kinds, one inside the other. A quote
    // within the text stays.
    EXPECT_EQ(stripquotes("  \"'abc'\"  "), "abc");
    EXPECT_EQ(stripquotes("\"a\"b\""), "a\"b");
    EXPECT_EQ(stripquotes("\"\""), "");
    EXPECT_EQ(stripquotes("  "), "");
}

TEST(FormUtils, HelpRuleAndMessageButtons) {
    // The hint is added unless the caption already holds "F1", in capitals: "press f1" still gets
    // it. Help context 0 is replaced by 1.
    EXPECT_EQ(helpcaption("Graph Selection", 0).caption, "Graph Selection: F1 for Help");
    EXPECT_EQ(helpcaption("Graph Selection", 0).helpcontext, 1);
    EXPECT_EQ(helpcaption("Help: F1", 7).caption, "Help: F1");
    EXPECT_EQ(helpcaption("press f1", 7).caption, "press f1: F1 for Help");

    struct Case {
        int flags, help;
        bool cont, cancel, helpButton;
    };
    // Flag 1 asks for Continue, flag 2 for Cancel, and 3 for both. With no flag set both are
    // shown, so the box can be answered. A help number other than 0 adds the Help button.
    const Case cases[] = {
        {1, 5, true, false, true}, {2, 5, false, true, true}, {3, 5, true, true, true}, {0, 0, true, true, false}};
    for (const Case& c : cases) {
        MessageButtons b = messagebuttons(c.flags, c.help);
        EXPECT_EQ(b.continueButton, c.cont);
        EXPECT_EQ(b.cancelButton, c.cancel);
        EXPECT_EQ(b.helpButton, c.helpButton);
    }
}

// The box only writes and records the answer: the run's next key poll, inside
// the driver, ends it.
TEST(FormUtils, BatchMessageGoesToTheReportAndTheNextPollStops) {
    test::RecordingHost host;
    Analysis a(host);
    std::string folder = test::scratchfolder();
    ASSERT_TRUE(openreport(a, folder + "/r.txt"));
    a.run.batch = true;
    std::string text = "Warning", caption = "Kelvor";
    int help = 0;
    showmessage(a, text, 1, caption, help);
    EXPECT_TRUE(a.run.cancelled);
    EXPECT_FALSE(host.closeRequested());
    EXPECT_FALSE(stopping(a));
    {
        const Driving driving(a);
        EXPECT_THROW(keypoll(a), RunStop);
    }
    EXPECT_TRUE(host.closeRequested());
    EXPECT_TRUE(stopping(a));
    EXPECT_EQ(a.run.closingphase, ClosingPhase::open);  // the driver closes down, not the poll
    closereport(a);
    EXPECT_EQ(test::readfile(folder + "/r.txt"), "Kelvor: Warning\r\n");
    std::filesystem::remove_all(folder);
}
