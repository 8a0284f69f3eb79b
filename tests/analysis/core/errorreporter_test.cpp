// The error reporter: failure texts, the stop state and the batch copy.
#include "analysis/core/errorreporter.h"

#include <gtest/gtest.h>

#include "analysis/core/banner.h"
#include "analysis/core/files.h"
#include "analysis/core/reportlines.h"
#include "analysis/core/runstop.h"
#include "tests/analysis/core/reportfixture.h"

using namespace kelvor;
using test::readfile;

TEST(ErrorReporter, TrapText) {
    EXPECT_EQ(internalerrortext("tabletitle", 12, 9, "Subscript out of range"),
              "tabletitle 12 : 9 Subscript out of range");
}

TEST(ErrorReporter, InternalErrorInBatchGoesToTheReportAndStops) {
    test::ReportFixture f;
    f.a.run.batch = true;
    ASSERT_TRUE(openreport(f.a, f.path("r.txt")));
    internalerror(f.a, "Kelvor 40 : 9 Subscript out of range");
    const std::string message = "minikel" + versiontext() +
                                " failed at Kelvor 40 : 9 Subscript out of range"
                                " - Please report this to the Kelvor developers";
    EXPECT_EQ(message.rfind("minikel 3.87.0 failed at ", 0), 0u);
    EXPECT_EQ(f.a.run.runstate, RunState::stopping);
    EXPECT_TRUE(f.a.run.cancelled);
    // The reporter records the failure; closing down is the driver's.
    EXPECT_FALSE(f.host.closeRequested());
    EXPECT_EQ(f.a.run.closingphase, ClosingPhase::open);
    closereport(f.a);
    EXPECT_EQ(readfile(f.path("r.txt")), "Kelvor: " + message + "\r\n");
    EXPECT_TRUE(f.host.shows("Kelvor: " + message));
}

// Where the driver (or a window handler) catches, the failure is thrown to
// it after its message; the routine that reported it goes no further.
TEST(ErrorReporter, AFailureIsThrownWhereItIsCaught) {
    test::ReportFixture f;
    f.a.run.batch = true;
    bool after = false;
    const bool finished = catchrunend(f.a, [&] {
        failurestop(f.a, 9, "Array7 Ubound problem in vsort", "");
        after = true;
    });
    EXPECT_FALSE(finished);
    EXPECT_FALSE(after);
    EXPECT_TRUE(stopping(f.a));
    EXPECT_TRUE(f.host.shows("Kelvor: Failure (9)! Array7 Ubound problem in vsort"));
    EXPECT_EQ(f.a.run.catchlevel, kNoCatchLevel);
    // A handler running inside a pump of the run is never thrown through.
    test::ReportFixture g;
    g.a.run.batch = true;
    const Driving driving(g.a);
    const Host::Dispatch dispatch(g.a.host);
    EXPECT_NO_THROW(internalerror(g.a, "here"));
    EXPECT_TRUE(stopping(g.a));
}

TEST(ErrorReporter, FailureTexts) {
    struct Case {
        int number;
        std::string text, contact, expected;
    };
    const Case cases[] = {
        {9, "Array7 Ubound problem in vsort", ".  Contact ",
         "Failure (9)! Array7 Ubound problem in vsort.  Contact the Kelvor developers"},
        {12, "Edit word missing for: abc", "  Contact ",
         "Failure (12)! Edit word missing for: abc  Contact the Kelvor developers"},
        {14, "Fair score computation failure.", "", "Failure (14)! Fair score computation failure."},
    };
    for (const Case& c : cases) {
        test::ReportFixture f;
        f.a.run.batch = true;
        failurestop(f.a, c.number, c.text, c.contact);
        EXPECT_TRUE(f.host.shows("Kelvor: " + c.expected));
        EXPECT_EQ(f.a.run.runstate, RunState::stopping);
    }
}
