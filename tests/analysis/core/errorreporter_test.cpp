// The error reporter: failure texts, the stop state and the batch copy.
#include <gtest/gtest.h>

#include "analysis/core/banner.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/files.h"
#include "analysis/core/reportlines.h"
#include "tests/analysis/core/reportfixture.h"

using namespace kelvor;
using test::readfile;

TEST(ErrorReporter, TrapText) {
    EXPECT_EQ(traptext("tabletitle", 12, 9, "Subscript out of range"),
              "tabletitle 12 : 9 Subscript out of range");
}

TEST(ErrorReporter, InternalErrorInBatchGoesToTheReportAndStops) {
    test::ReportFixture f;
    f.a.run.batch = "Y";
    ASSERT_TRUE(openreport(f.a, f.path("r.txt")));
    internalerror(f.a, "Kelvor 40 : 9 Subscript out of range");
    const std::string message = "minikel" + versiontext() +
                                " failed at Kelvor 40 : 9 Subscript out of range"
                                " - Please report this to the Kelvor developers";
    EXPECT_EQ(message.rfind("minikel 3.87.0 failed at ", 0), 0u);
    EXPECT_EQ(f.a.run.runstate, 2);
    EXPECT_EQ(f.a.run.cancelled, -1);
    EXPECT_TRUE(f.host.closeRequested());
    EXPECT_EQ(readfile(f.path("r.txt")), "Kelvor: " + message + "\r\n");
    EXPECT_TRUE(f.host.shows("Kelvor: " + message));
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
        f.a.run.batch = "Y";
        failurestop(f.a, c.number, c.text, c.contact);
        EXPECT_TRUE(f.host.shows("Kelvor: " + c.expected));
        EXPECT_EQ(f.a.run.runstate, 2);
    }
}
