// The error report's fixed layout.
#include <gtest/gtest.h>

#include "tests/tools/kelform/loghost.h"
#include "tools/kelform/variablelist.h"

using namespace kelvor::kelform;
using kelvor::kelform::test::RecordingLog;

TEST(Errorreport, VariablesMessageMarkerAndLastLines) {
    std::string variablelist;
    setvariable(variablelist, "A", "1");
    setvariable(variablelist, "B", "\"x\"");
    RecordingLog log;
    errorreport(log, variablelist, {"Unknown variable name: C", 7, "(A+1)*C", 12, "Y = (A+1)*C ; why", "1,2,3"});
    const std::vector<std::string> expected = {
        "Current variable assignments:",
        "A = 1",
        "B = \"x\"",
        " ",
        "(Kelform:) Unknown variable name: C  (in line 12)",
        "      v",
        "(A+1)*C",
        "Last keyword line: Y = (A+1)*C ; why",
        "   Last data line: 1,2,3",
    };
    EXPECT_EQ(log.all(), expected);
    EXPECT_GE(log.events, static_cast<int>(expected.size()));
}

TEST(Errorreport, LayoutCases) {
    struct Case {
        const char* variablelist;
        ErrorReport report;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // Column 1: the marker alone; no line number: a closing blank.
        {"", {"M", 1, "x+", 0, "", ""}, {"(Kelform:) M ", "v", "x+"}},
        // Column 0: the line follows "in: " on the same line.
        {"", {"M", 0, "$LABEL=1", 3, "$LABEL=1", ""}, {"(Kelform:) M  (in line 3)", "in: $LABEL=1"}},
        // No line in error: neither marker nor "in: ".
        {"", {"M", 4, "", 2, "K", "D"}, {"(Kelform:) M  (in line 2)", "Last keyword line: K", "   Last data line: D"}},
        // A list without entries is shown once, as it is.
        {"plain", {"M", 0, "", 0, "", ""}, {"plain", "(Kelform:) M "}},
        // The data line equal to the line in error is not repeated.
        {"", {"M", 0, "d", 1, "", "d"}, {"(Kelform:) M  (in line 1)", "in: d"}},
        // A column far beyond the line puts the marker just after it.
        {"", {"M", 1000000000, "ab", 1, "", ""}, {"(Kelform:) M  (in line 1)", "  v", "ab"}},
    };
    for (const Case& c : cases) {
        RecordingLog log;
        errorreport(log, c.variablelist, c.report);
        EXPECT_EQ(log.all(), c.lines) << c.report.message << " " << c.report.column;
    }
}

// An error in a pass over the data: the program's keyword line and the data
// record, on a line of its own after the progress bar.
TEST(Errorreport, AfterTheProgressBarWithProgramLineAndRecord) {
    RecordingLog log;
    logline(log, "Phase 6");
    logprogress(log, ">");
    logprogress(log, "==");
    errorreport(log, "", {"Unmatched (: ", 4, "$U($C4", 3, "$RATING=$U($C4", "7 8", 12});
    const std::vector<std::string> expected = {
        "Phase 6",
        ">==",
        "(Kelform:) Unmatched (:   (in line 12 of the keyword file, record 3 of the $Input file)",
        "   v",
        "$U($C4",
        "Last keyword line: $RATING=$U($C4",
        "   Last data line: 7 8",
    };
    EXPECT_EQ(log.all(), expected);
    // A finished bar leaves nothing open: the next report follows at once.
    logline(log, "<");
    errorreport(log, "", {"M", 0, "", 2, "", ""});
    EXPECT_EQ(log.all().back(), "(Kelform:) M  (in line 2)");
    EXPECT_EQ(log.all()[log.all().size() - 2], "<");
}
