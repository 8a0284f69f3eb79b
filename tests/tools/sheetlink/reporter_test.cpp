/*
 * Checks the texts the reporter builds and what it leaves behind: a box recorded by the host and
 * failflag at -1 in the state. The expected strings are whole, so a changed word, blank or line
 * break fails.
 */
#include "tools/sheetlink/reporter.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include "tests/tools/sheetlink/recordinghost.h"

namespace kelvor::sheetlink {
namespace {

TEST(SheetlinkReporter, ErrorTextJoinsLabelStepNumberAndDescription) {
    // The error number keeps a place for its sign after the colon: 5 gives " : 5" and -2147 gives
    // " :-2147".
    EXPECT_EQ(errortext("Delhwnd:", 1380, 5, "Invalid call"), "Delhwnd: 1380 : 5 Invalid call");
    EXPECT_EQ(errortext("sheetrun2", 7, -2147, "Automation"), "sheetrun2 7 :-2147 Automation");
}

TEST(SheetlinkReporter, FailureMessageJoinedExactly) {
    test::RecordingHost host;
    auto state = test::freshstate();
    state.commandtext = "98 0 /tmp/in.txt";
    excelfailed(state, host, "nsavefile 3 : 13 Permission denied");
    // The message names the running system, so the expected text is built from uname instead of
    // being fixed.
    struct utsname u;
    ASSERT_EQ(uname(&u), 0);
    const std::string system = std::string(u.sysname) + " " + u.release;
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].first, "Sheetlink 3.87.0");
    EXPECT_EQ(host.boxes[0].second, "Excel-related error in Sheetlink 3.87.0 at nsavefile 3 : 13 Permission denied\r" +
                                        system +
                                        " - Excel not found - See docs/help/sheetlink.html\rCommand:98 0 /tmp/in.txt");
    EXPECT_EQ(host.boxes[0].second.find('\n'), std::string::npos);
    EXPECT_EQ(state.failflag, -1);
    EXPECT_TRUE(host.opened.empty());
}

TEST(SheetlinkReporter, CannotWriteSetsTheFlagWithoutAWorkbook) {
    test::RecordingHost host;
    auto state = test::freshstate();
    cannotwrite(state, host, "/no/such/out.txt");
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Output file cannot be written: /no/such/out.txt"});
    EXPECT_EQ(state.failflag, -1);
}

}  // namespace
}  // namespace kelvor::sheetlink
