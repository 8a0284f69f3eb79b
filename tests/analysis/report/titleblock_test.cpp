// Writers that take sinks, with sinks of the test's own: the sub-table title
// block and the routing of specification-form lines.
#include "analysis/report/titleblock.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "analysis/core/reportsink.h"
#include "analysis/report/speclines.h"
#include "analysis/state/reportstate.h"
#include "tests/analysis/core/recordingreport.h"

using namespace kelvor;

using test::RecordingFiles;
using test::RecordingReport;

// The block is four lines whatever the title: an empty line, the title, the heading and an empty
// line. A leading ^ comes out as a form feed, and an empty title still takes its line.
TEST(TitleBlock, TitleHeadingAndPageBreak) {
    struct Case {
        std::string title, printed;
    };
    const Case cases[] = {{"My run", "My run"}, {"^Next page", "\fNext page"}, {"", ""}};
    for (const Case& c : cases) {
        RecordingReport report;
        ReportState state;
        titleblock(report, c.title, state, "Table 6.1  Persons Facet Summary");
        const std::vector<std::string> expected = {"", c.printed, "Table 6.1  Persons Facet Summary.", ""};
        EXPECT_EQ(report.reported, expected) << c.title;
        EXPECT_TRUE(report.shown.empty());  // no status line of its own
        // The full stop is added to the printed heading alone; tablehead keeps the text as passed,
        // while outputline keeps the title as printed, form feed included.
        EXPECT_EQ(state.tablehead, "Table 6.1  Persons Facet Summary");
        EXPECT_EQ(state.outputline, c.printed);
    }
}

TEST(SpecFileLines, ToTheNumberedFileOrInScreenModeToTheReport) {
    RecordingReport report;
    RecordingFiles files;
    // With screen mode off and no file number given, the lines go to kAnchorFile.
    SpecFileOut{report, files, false}.lines({"Title = A", "Facets = 2"});
    EXPECT_EQ(files.printed[kAnchorFile], (std::vector<std::string>{"Title = A", "Facets = 2"}));
    EXPECT_TRUE(report.reported.empty());

    SpecFileOut{report, files, true, kSimulatedFile}.line("1,2,3");
    EXPECT_EQ(report.reported, std::vector<std::string>{"1,2,3"});
    // The sinks are shared with the first half, so its two lines must still be all that the anchor
    // file holds.
    EXPECT_EQ(files.printed[kAnchorFile].size(), 2u);
    EXPECT_EQ(files.printed.count(kSimulatedFile), 0u);
}

TEST(SpecFileLines, EndAfterTheLineDuringWhichTheRunStopped) {
    RecordingReport report;
    RecordingFiles files;
    // The stop comes while "b" is being written, so "b" is kept and "c" is not begun.
    report.stopafter = 2;
    SpecFileOut{report, files, true}.lines({"a", "b", "c", "d"});
    EXPECT_EQ(report.reported, (std::vector<std::string>{"a", "b"}));
}

TEST(SpecFileLines, CommentsGoBetweenEmptyLinesAndNothingWithoutThem) {
    RecordingReport report;
    // Entry 0 of the list is not printed; with nothing after it, even the heading is left out.
    commentlines(report, {""});
    EXPECT_TRUE(report.reported.empty());
    commentlines(report, {"", "first note", "second"});
    EXPECT_EQ(report.reported, (std::vector<std::string>{"", ";; Comments =", "  first note", "  second", ""}));
}
