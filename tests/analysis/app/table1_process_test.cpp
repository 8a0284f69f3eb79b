// Table 1 as a batch run writes it: the report begins with the banner, the
// run date and Table 1, line for line as documented.
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

#include "analysis/core/banner.h"
#include "tests/analysis/app/runminikel.h"
#include "tests/analysis/report/table1expected.h"

namespace fs = std::filesystem;
using kelvor::test::readfile;
using kelvor::test::runminikel;
using kelvor::test::scratchfolder;
using kelvor::test::writefile;
using Lines = std::vector<std::string>;

namespace {

// Element labels for two facets.
const std::string kLabels = "Labels =\n1,Persons\n1-10\n*\n2,Items\n1=first\n2=second\n*\n";

// Each test passes a specification to run() and checks the report lines it returns; the exit
// status and the two streams of that run are in last. SetUp supplies a two-facet data file, which
// a test may overwrite before it calls run().
class TableOneRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Table 1 prints the full path of the specification file, so links in the path are
        // resolved first; otherwise the expected text could name the same folder differently.
        dir = fs::canonical(scratchfolder()).string();
        writefile(dir + "/data.txt", kelvor::test::kTwoByTwoData);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs minikel on `spec` with the extra specifications; returns the report's lines.
    Lines run(const std::string& spec, const Lines& extras = {}) {
        writefile(dir + "/spec.txt", spec);
        Lines args{"spec.txt", "out.txt", "BATCH=Y"};
        args.insert(args.end(), extras.begin(), extras.end());
        last = runminikel(args, dir);
        Lines lines;
        // A refused run may leave no report. The result is then empty, and the caller learns what
        // happened from last.
        if (!fs::exists(dir + "/out.txt")) return lines;
        const std::string text = readfile(dir + "/out.txt");
        std::size_t from = 0;
        // Lines end in CR LF, and the step of 2 skips both characters. "a\r\n\r\nb" gives "a" and
        // an empty line; the "b" is dropped, because text without an ending is not counted as a
        // line.
        for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
            lines.push_back(text.substr(from, end - from));
        return lines;
    }
    // Compares whole lines, so trailing blanks and double spaces in the expected text matter.
    static bool has(const Lines& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // The lines from `first` up to the next empty line.
    static Lines block(const Lines& lines, const std::string& first) {
        // If the heading is missing, both searches stop at the end and the block is empty, so a
        // comparison fails without reading past the report. The closing empty line is not part of
        // the block.
        auto b = std::find(lines.begin(), lines.end(), first);
        return Lines(b, std::find(b, lines.end(), std::string()));
    }

    std::string dir;
    // Replaced by each call of run(), so a test that runs twice must check the first status before
    // the second call.
    kelvor::test::ProgramRun last;
};

}  // namespace

TEST_F(TableOneRun, TheReportBeginsWithTheBannerTheDateAndTableOne) {
    const Lines lines = run("Title = Two facets\nFacets = 2\n" + kLabels + "Data = data.txt\n");
    ASSERT_EQ(last.status, 0) << last.err;
    // Stops the test here if the report is too short, before lines are picked out by index.
    ASSERT_GE(lines.size(), 40u);
    EXPECT_EQ(lines[0], kelvor::bannertext());
    const std::regex date(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
    EXPECT_TRUE(std::regex_match(lines[1], date)) << lines[1];
    // The time of the run cannot be known beforehand, so the date line, once its form is checked,
    // supplies the stamp expected in the heading and after the title.
    Lines expected = {
        "",
        "Two facets " + lines[1],
        "Table 1. Specifications from file \"" + dir + "/spec.txt\".",
        "",
        "Title = Two facets " + lines[1],
        "Data file = data.txt",
        "Output file = out.txt",
        "",
        "; Data specification",
        "Facets = 2",
        "Delements = N  ; element identifiers are element numbers",
        "Non-centered = 1",
        "Positive =  1",
        "Labels =",
        " 1,Persons ; (elements = 10)",
        " 2,Items ; (elements = 2)",
        "Model = ?,?,D,1",
    };
    const Lines defaults = kelvor::test::tableonedefaulttail();
    expected.insert(expected.end(), defaults.begin(), defaults.end());
    // Skips the banner and the date, then compares exactly as many lines as are expected; what
    // follows in the report is left open.
    EXPECT_EQ(Lines(lines.begin() + 2, lines.begin() + 2 + static_cast<long>(expected.size())), expected);
    // The same heading must also reach standard output, where the line ends in a bare line feed
    // instead of the report's CR LF.
    EXPECT_NE(last.out.find("Table 1. Specifications from file \"" + dir + "/spec.txt\"\n"), std::string::npos);
}

// The extra specification is taken first, so 5 stands and the file's 20 appears as a comment in
// Table 1.
TEST_F(TableOneRun, ExtraSpecificationsWinAndTheDuplicateIsAComment) {
    const Lines lines = run("Facets = 2\nIterations = 20\n" + kLabels + "Data = data.txt\n", {"Iterations=5"});
    ASSERT_EQ(last.status, 0) << last.err;
    EXPECT_EQ(block(lines, ";; Comments ="),
              (Lines{";; Comments =", "  Duplicate specification ignored: Iterations = 20"}));
    EXPECT_TRUE(has(lines, "Iterations (maximum) = 5"));
}

// The number after N+ decides whether Table 8.1 appears: 2 leaves it out and 1 brings it in. The
// first value comes from the file and the second from an extra specification, so both routes are
// covered.
TEST_F(TableOneRun, T8nbcSelectsScalesAsTheTable8DialogDoes) {
    const std::string spec = "Facets = 2\n" + kLabels + "Data = data.txt\n";
    Lines lines = run("T8NBC = N+,2,\n" + spec);
    ASSERT_EQ(last.status, 0) << last.err;
    EXPECT_TRUE(has(lines, "T8NBC show table 8 numbers-barcharts-curves = N+,2,"));
    EXPECT_FALSE(has(lines, "Table 8.1  Category Statistics."));
    lines = run(spec, {"T8NBC=N+,1,"});
    ASSERT_EQ(last.status, 0) << last.err;
    EXPECT_TRUE(has(lines, "T8NBC show table 8 numbers-barcharts-curves = N+,1,"));
    EXPECT_TRUE(has(lines, "Table 8.1  Category Statistics."));
}

TEST_F(TableOneRun, EnteredWarningsAreTheMessagesOfTableOne) {
    // Each line now has three facet positions before the observation, to match the three entries
    // of Entered-in-data = 1, 2, 1.
    writefile(dir + "/data.txt", "1,1,3,1\n1,2,3,0\n2,1,4,0\n2,2,4,1\n");
    const Lines lines = run("Facets = 2\nEntered-in-data = 1, 2, 1\n" + kLabels + "Data = data.txt\n");
    ASSERT_EQ(last.status, 0) << last.err;
    EXPECT_EQ(block(lines, " Messages:"), (Lines{" Messages:", " Entered= has 3 facet positions. This must match Data=",
                                                 " Entered= has 3 active facet positions. This must match Models="}));
    // The third position shows up twice in the listing: Facets becomes "2, 3" and the model gains
    // a third question mark.
    EXPECT_EQ(block(lines, "; Data specification"),
              (Lines{"; Data specification", "Facets = 2, 3", "Entered-in-data = 1, 2, 1",
                     "Delements = N  ; element identifiers are element numbers", "Non-centered = 1", "Positive =  1",
                     "Labels =", " 1,Persons ; (elements = 10)", " 2,Items ; (elements = 2)", "Model = ?,?,?,D,1"}));
    // Shown in red as they came, and listed once.
    EXPECT_NE(last.err.find(" Entered= has 3 facet positions. This must match Data="), std::string::npos);
    // Counts lines of the report alone; the copy on standard error is checked separately above.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), " Entered= has 3 facet positions. This must match Data="), 1);
}

TEST_F(TableOneRun, CentredAtZeroListsCenteredInsteadOfNonCentered) {
    const Lines lines = run("Facets = 2\nCentered = 2Z\n" + kLabels + "Data = data.txt\n");
    ASSERT_EQ(last.status, 0) << last.err;
    EXPECT_TRUE(has(lines, "Centered =  2Z"));
    // rfind at position 0 tests how a line begins, so a mention of Non-centered further along a
    // line would not fail the test.
    for (const std::string& l : lines) EXPECT_NE(l.rfind("Non-centered", 0), 0u) << l;
}

// The first model shares its line with the heading and models 2 to 11 follow on lines of their
// own, which makes eleven; "...." then stands in for the twelfth. The ",1" at the end of each
// listed model is added by the program and is not in the specification.
TEST_F(TableOneRun, TwelveModelsListElevenAndAContinuation) {
    std::string spec = "Facets = 2\nModels =\n";
    for (int m = 1; m <= 12; ++m) spec += std::to_string(m) + ",?,R3\n";
    writefile(dir + "/data.txt", "1,1,1\n1,2,2\n2,1,2\n2,2,1\n");
    const Lines lines = run(spec + "*\n" + kLabels + "Data = data.txt\n");
    ASSERT_EQ(last.status, 0) << last.err;
    Lines expected{"Model = 1,?,R3,1"};
    for (int m = 2; m <= 11; ++m) expected.push_back(std::to_string(m) + ",?,R3,1");
    expected.insert(expected.end(), {"....", "*"});
    EXPECT_EQ(block(lines, "Model = 1,?,R3,1"), expected);
}

// Tables = 0 must not suppress the report file itself, so its existence is checked first; without
// that, the two checks for absent text would pass on an empty result.
TEST_F(TableOneRun, TablesZeroLeavesOutTheBannerAndTableOne) {
    const Lines lines = run("Facets = 2\nTables = 0\n" + kLabels + "Data = data.txt\n");
    ASSERT_EQ(last.status, 0) << last.err;
    EXPECT_TRUE(fs::exists(dir + "/out.txt"));
    EXPECT_FALSE(has(lines, kelvor::bannertext()));
    for (const std::string& l : lines) EXPECT_EQ(l.find("Table 1"), std::string::npos) << l;
}

// Both cases depend on order: a facet command comes before a Facets= that conflicts with it, and
// Data= comes before Facets= is given at all.
TEST_F(TableOneRun, RefusalsBeforeTableOne) {
    struct Case {
        const char* spec;
        const char* message;
    };
    const Case cases[] = {
        {"Non-center = 3\nFacets = 4\nData = data.txt\n",
         "Error F8 in line 2: Facets= statement conflicts with prior facet commands"},
        {"Title = t\nData = data.txt\n", "Please specify Facets= before this specification"},
    };
    for (const Case& c : cases) {
        const Lines lines = run(c.spec);
        EXPECT_EQ(last.status, 1) << c.spec;
        EXPECT_NE(last.err.find(c.message), std::string::npos) << c.spec << last.err;
        EXPECT_NE(last.out.find("Execution halted"), std::string::npos) << c.spec;
        // If the run left no report, there are no lines and this loop checks nothing; the status
        // and the messages above carry the test.
        for (const std::string& l : lines) EXPECT_EQ(l.find("Table 1"), std::string::npos) << l;
    }
}

// The model says Used and the scale says used, yet they match and both are listed in capitals. The
// scale that no model names is still listed, with the warning on its own line, and the run ends
// with status 0.
TEST_F(TableOneRun, ARatingScaleNoModelUsesCarriesAWarning) {
    const Lines lines =
        run("Facets = 2\nModels = ?,?,Used\nRating scale = unused, R3\n*\n"
            "Rating scale = used, R4\n*\n" +
            kLabels + "Data = data.txt\n");
    ASSERT_EQ(last.status, 0) << last.err;
    EXPECT_EQ(block(lines, "Model = ?,?,USED,1"),
              (Lines{"Model = ?,?,USED,1",
                     "Rating (or other) scale = UNUSED,R3,General,Ordinal ; Warning (3)! This is NOT referenced by a "
                     "Model= specification",
                     "Rating (or other) scale = USED,R4,General,Ordinal"}));
}
