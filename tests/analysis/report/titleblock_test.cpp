// Writers that take sinks, with sinks of the test's own: the sub-table title
// block and the routing of specification-form lines.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "analysis/core/reportsink.h"
#include "analysis/report/speclines.h"
#include "analysis/report/titleblock.h"
#include "analysis/state/reportstate.h"

using namespace kelvor;

namespace {

// Records every line; stops after `stopafter` report lines (never when negative).
class RecordingReport final : public ReportSink {
public:
    std::vector<std::string> lines, shown;
    int stopafter = -1;
    void line(const std::string& l) override { lines.push_back(l); }
    void show(const std::string& l) override { shown.push_back(l); }
    void red(const std::string& l) override { shown.push_back(l); }
    void warn(const std::string& l) override { lines.push_back(l); }
    void heading(const std::string& head) override { lines.push_back(head); }
    bool stopping() const override { return stopafter >= 0 && static_cast<int>(lines.size()) >= stopafter; }
    void internalerror(const std::string& where) override { lines.push_back("internal " + where); }
    void failure(int, const std::string& text, const std::string&) override { lines.push_back(text); }
};

class RecordingFiles final : public FileSink {
public:
    std::vector<std::pair<int, std::string>> printed;
    bool open(const std::string&, int) override { return true; }
    void print(int n, const std::string& line) override { printed.emplace_back(n, line); }
    void close(int) override {}
    void discard(int) override {}
    std::string tempname(const std::string& prefix, const std::string& extension) override {
        return prefix + extension;
    }
};

}  // namespace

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
        EXPECT_EQ(report.lines, expected) << c.title;
        EXPECT_TRUE(report.shown.empty());  // no status line of its own
        EXPECT_EQ(state.tablehead, "Table 6.1  Persons Facet Summary");
        EXPECT_EQ(state.outputline, c.printed);
    }
}

TEST(SpecFileLines, ToTheNumberedFileOrInScreenModeToTheReport) {
    RecordingReport report;
    RecordingFiles files;
    SpecFileOut{report, files, false}.lines({"Title = A", "Facets = 2"});
    const std::vector<std::pair<int, std::string>> printed = {{kAnchorFile, "Title = A"}, {kAnchorFile, "Facets = 2"}};
    EXPECT_EQ(files.printed, printed);
    EXPECT_TRUE(report.lines.empty());

    SpecFileOut{report, files, true, kSimulatedFile}.line("1,2,3");
    EXPECT_EQ(report.lines, std::vector<std::string>{"1,2,3"});
    EXPECT_EQ(files.printed.size(), 2u);
}

TEST(SpecFileLines, EndAfterTheLineDuringWhichTheRunStopped) {
    RecordingReport report;
    RecordingFiles files;
    report.stopafter = 2;
    SpecFileOut{report, files, true}.lines({"a", "b", "c", "d"});
    EXPECT_EQ(report.lines, (std::vector<std::string>{"a", "b"}));
}

TEST(SpecFileLines, CommentsGoBetweenEmptyLinesAndNothingWithoutThem) {
    RecordingReport report;
    commentlines(report, {""});
    EXPECT_TRUE(report.lines.empty());
    commentlines(report, {"", "first note", "second"});
    EXPECT_EQ(report.lines, (std::vector<std::string>{"", ";; Comments =", "  first note", "  second", ""}));
}
