/*
 * Runs the specification listing against a fixture analysis and compares what it writes with exact
 * text, so wording, blanks and line order are all pinned. The listing helper opens a settings file
 * in the anchor slot, runs the listing into it, closes it and hands back its lines; linefor then
 * picks one line by its beginning. One test fixes the complete default list, the next ones change
 * values and look only at the lines affected. The rest cover the comment block that goes to the
 * report instead of the file, a run that is stopping, and the two block builders, which are called
 * directly.
 */
#include "analysis/report/speclisting.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "analysis/core/files.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/reportlines.h"
#include "analysis/report/speclines.h"
#include "tests/analysis/spec/specoutputfixture.h"

using namespace kelvor;
using test::SpecOutputFixture;

namespace {

// The open file belongs to the analysis under kAnchorFile, not to a wrapper, which is why a
// temporary RunFiles can close what the fixture opened. Closing comes before filelines so that the
// whole listing is on disk when it is read back.
std::vector<std::string> listing(SpecOutputFixture& f) {
    const std::string file = f.openfile("settings.txt", kAnchorFile);
    RunReport report(f.a);
    RunFiles files(f.a);
    specificationlisting({report, files, f.a.report.screenmode != 0}, f.a.settings, f.a.arrays, f.a.spec, f.a.run,
                         f.a.labels);
    RunFiles(f.a).close(kAnchorFile);
    return SpecOutputFixture::filelines(file);
}

// The line of the listing that begins with `head`, "" when none does.
std::string linefor(const std::vector<std::string>& lines, const std::string& head) {
    // The first match wins, so a head must be long enough to tell its line from earlier ones.
    for (const std::string& l : lines)
        if (l.compare(0, head.size(), head) == 0) return l;
    return {};
}

}  // namespace

// The specification file, title and facet lines come first; the settings after them run roughly
// alphabetically by keyword.
TEST(SpecificationListing, EverySettingAtItsDefaultInKeywordOrder) {
    SpecOutputFixture f;
    f.a.spec.specfile = "/work/run/spec.txt";
    f.a.spec.datafiles = "data.txt";
    f.a.settings.title = "Test";
    // The convergence entry is two adjacent literals that the compiler joins, so it is one line
    // ending in "0, 0". A comma between them would add an entry and shift the rest.
    const std::vector<std::string> expected = {
        "; Specifications for /work/run/spec.txt",
        "Title for each results table = Test",
        "Facets in data = 2, 2 ; label facets, data facets",
        "Anchor output file = ",
        "Arrangement by Number/Alpha/Measure/Fit/PBS (Asc./Desc.) = mN,fN,N",
        "ASCII output table display format = Y",
        "Barcharts output = Yes",
        "Batch processing = N",
        "Beep sound = No",
        "Bias (direction: difficulty/ability/omit) = plus ; ability, leniency, easiness: higher score = positive logit",
        "Box show around Tables = Y",
        "Center elements in facet =  2",
        "Convergence (criteria to end iteration: score residual + change + category residual + change) =  .5, .01, 0, "
        "0",
        "CSV output format = Fixed",
        "Data file name = data.txt",
        "Delements element identifiers in data = ",
        "Dvalues for data facet = ",
        "Entry order of facets in data =  1, 2",
        "Fair-average score based on = Mean ; average measure of elements in facet",
        "Glabel group labels = ",
        "Graph plotting output file name = ",
        "Hardware maximum exponent = 80",
        "Heading lines in output data files = Yes",
        "Inter-rater agreement coefficients reported for facet = 0",
        "Iterations (maximum before reporting) =  0 ; unlimited",
        "Juxtapose (column headings after every this many lines) = 0 ; only at top of table",
        "Keep as Null element in facet = 0",
        "Left-hand placement of element labels in Table 7 = No",
        "Missing data codes = ",
        "Negatively-oriented facets =  2",
        "Newton-Raphson step size = 0 ; use iterative curve-fitting",
        "Non-center (float) elements in facets =  1",
        "Omit unobserved elements = Y",
        "Output report and table file = ",
        "Positively-oriented facets = 1",
        "Pt-biserial = Measure",
        "QM quote marks around labels = ",
        "Query to monitor matching of data to models = No",
        "Residual/Response output file = ",
        "Reversed sum = Y",
        "Score output files name = ",
        "Simulated data output file = ",
        "Standard error is Model/Real) = Model ; assumes data fits the model",
        "Subset detection = Yes",
        "T3onscreen show only one line on screen iteration report = Y",
        "T4MAX maximum number of unexpected observations reported in Table 4 = 100",
        "T7LGS show Table 7 list-groups-summary = LGS",
        "T8NBC show Table 8 numbers-barcharts-curves = NBC",
        "Tables are displayed after main analysis = Y",
        "Totalscore for elements = Yes ; includes observations in extreme scores",
        "Umean (user mean - scale - decimal places)=  0, 1, 2 ; Umean, Uscale, Udecimals",
        "Unexpected observations reported in Table 4 if standardized residuals not less than) = 3",
        "Usort sort order of unexpected responses = u",
        "Vertical ruler columns in Table 6 = ",
        "Whexact exact Wilson-Hilferty fit standardization = Y",
        "Write iteration details in results output file = No",
        "Xtreme scores adjusted by = .3, .5  ; during main estimation, during bias estimation",
        "Yardstick: dimensions in Table 6 rulers =  ; columns, lines, low, high, extreme",
        "Zscore minimum for reported bias terms not less than = 0, 0 ; bias size, t-score",
    };
    // Comparing whole vectors also catches a line that is missing, extra or out of order.
    EXPECT_EQ(listing(f), expected);
}

// Most lines checked here differ from the default listing in their value, and several also gain,
// lose or change the remark after the semicolon.
TEST(SpecificationListing, ValuesThatChangeTheirLines) {
    SpecOutputFixture f;
    Settings& s = f.a.settings;
    ModelArrays& m = f.a.arrays;
    // With -1 the data are inside the specification file, so the data file line turns into a
    // comment naming that file in parentheses.
    f.a.spec.datainspec = -1;
    f.a.spec.specfile = "/work/run/spec.txt";
    // Index 0 is unused. Facet 1 holds 0 and is listed as centered; facet 2 holds 1 and is listed
    // as "2Z".
    m.noncenter = {0, 0, 1};
    // Orientation flags use -1 for true. Both facets are positive, which leaves the negative list
    // empty while its line is still written.
    m.positive = {0, -1, -1};
    s.iterations = 25;
    s.juxtapose = 10;
    s.biasdirection = -1;
    s.interrater = {2, 3};
    // General float formatting would turn so small a value into exponent form; the expected text
    // is plain decimal, 0.00001.
    s.zscoresize = 0.00001f;
    s.zscoresig = 2;
    s.ptbiserial = PointCorrelation::include;
    s.barchart = 2;
    // A string holding the bell character is enough to turn the default "No" into "Yes".
    s.beep = "\a";
    f.a.run.batch = true;
    const std::vector<std::string> lines = listing(f);
    EXPECT_EQ(linefor(lines, "; Data file name"), "; Data file name = (/work/run/spec.txt)");
    EXPECT_EQ(linefor(lines, "Center elements"), "Center elements in facet =  1, 2Z");
    EXPECT_EQ(linefor(lines, "Non-center"), "");  // a "Z" facet: the Center line says it all
    EXPECT_EQ(linefor(lines, "Negatively-oriented"), "Negatively-oriented facets =");
    EXPECT_EQ(linefor(lines, "Positively-oriented"), "Positively-oriented facets = 1, 2");
    // The remark "unlimited" belongs to 0 only; with 25 the line ends at the number.
    EXPECT_EQ(linefor(lines, "Iterations"), "Iterations (maximum before reporting) =  25");
    EXPECT_EQ(linefor(lines, "Juxtapose"), "Juxtapose (column headings after every this many lines) = 10");
    EXPECT_EQ(linefor(lines, "Bias"),
              "Bias (direction: difficulty/ability/omit) = minus ; difficulty, severity: lower score = positive logit");
    EXPECT_EQ(linefor(lines, "Inter-rater"),
              "Inter-rater agreement coefficients reported for facet = 2, 3 ; matching facets");
    EXPECT_EQ(linefor(lines, "Zscore"),
              "Zscore minimum for reported bias terms not less than = 0.00001, 2 ; bias size, t-score");
    EXPECT_EQ(linefor(lines, "Pt-biserial"), "Pt-biserial = Include");
    EXPECT_EQ(linefor(lines, "Barcharts"), "Barcharts output = All");
    EXPECT_EQ(linefor(lines, "Beep"), "Beep sound = Yes");
    EXPECT_EQ(linefor(lines, "Batch"), "Batch processing = Y");

    // A second fixture starts again from the defaults. No specification file name is set in this
    // test, and the line then says "(in specification file)" instead of giving a path.
    SpecOutputFixture g;
    g.a.spec.datainspec = -1;
    g.a.arrays.positive = {0, 0, 0};
    const std::vector<std::string> other = listing(g);
    EXPECT_EQ(linefor(other, "; Data file name"), "; Data file name = (in specification file)");
    EXPECT_EQ(linefor(other, "Positively-oriented"), "Positively-oriented facets =");
}

// The report is opened before the listing and closed before it is read, because the comment block
// is written to it while the other lines go to the settings file.
TEST(SpecificationListing, CommentsGoToTheReportAndEsubtotalsToTheFile) {
    SpecOutputFixture f;
    // Entry 0 is a filler that is not printed; real comments start at index 1.
    f.a.spec.commentlist = {"", ";; first run"};
    f.a.labels.esubtotalsflag = true;
    f.a.arrays.esubtotals[2] = {2, 1, 0};
    const std::string report = f.path("report.txt");
    ASSERT_TRUE(openreport(f.a, report));
    const std::vector<std::string> lines = listing(f);
    closereport(f.a);
    EXPECT_EQ(linefor(lines, ";; Comments"), "");
    const std::string text = test::readfile(report);
    // The comment is indented by two blanks under its heading, and report lines end in a carriage
    // return and line feed.
    EXPECT_NE(text.find(";; Comments =\r\n  ;; first run\r\n"), std::string::npos);
    // The block stands between the entry order and the fair-score line.
    const auto entry = std::find(lines.begin(), lines.end(), "Entry order of facets in data =  1, 2");
    // Leaves the test when the entry line is missing, since stepping on from end() would be
    // undefined.
    ASSERT_NE(entry, lines.end());
    EXPECT_EQ(*(entry + 1), "Esubtotals for target facet by reference facet= ");
    EXPECT_EQ(*(entry + 2), "2 = 1");
    EXPECT_EQ(*(entry + 3), "*");
}

// The run is already stopping when the listing is called, so nothing reaches the screen. Screen
// output is switched on, which makes the empty screen a result of the stop and not of a muted
// listing.
TEST(SpecificationListing, StopsAfterTheLineDuringWhichTheRunStopped) {
    SpecOutputFixture f;
    f.a.report.screenmode = 1;
    f.a.run.runstate = RunState::stopping;
    RunReport report(f.a);
    RunFiles files(f.a);
    specificationlisting({report, files, true}, f.a.settings, f.a.arrays, f.a.spec, f.a.run, f.a.labels);
    EXPECT_TRUE(f.shown().empty());
}

TEST(SpecificationListing, DvaluesAndGlabelBlocks) {
    using Lines = std::vector<std::string>;
    // Each Dvalues entry ends with character 1. No entry gives the bare heading, one entry stays
    // on the heading line, and two go on lines of their own closed by "*".
    EXPECT_EQ(dvaluesblock(""), Lines{"Dvalues for data facet = "});
    EXPECT_EQ(dvaluesblock("3, 1-2\x01"), Lines{"Dvalues for data facet = 3, 1-2 ; values for data facets"});
    // The literal is split after \x01 because a hex escape takes in all hex digits that follow:
    // "\x014" would be the single character 0x14.
    EXPECT_EQ(dvaluesblock("3, 1-2\x01"
                           "4, 5\x01"),
              (Lines{"Dvalues for data facet =  ; values for data facets", "3, 1-2", "4, 5", "*"}));

    EXPECT_EQ(glabelblock(""), Lines{"Glabel group labels = "});
    // Characters 1 to 4 mark the parts of a group label: 1 before the facet, 2 before the group, 3
    // before the label and 4 at its end. This text therefore reads facet 2, group 1, "Morning".
    EXPECT_EQ(glabelblock("\x01"
                          "2\x02"
                          "1\x03"
                          "Morning\x04"),
              Lines{"Glabel group labels = 2, 1, Morning"});
    // With markers 1 and 2 exchanged the text holds no well-formed label, and only the bare
    // heading is returned.
    EXPECT_EQ(glabelblock("\x02"
                          "2\x01"
                          "1\x03"
                          "Morning\x04"),
              Lines{"Glabel group labels = "});
    EXPECT_EQ(glabelblock("\x01"
                          "2\x02"
                          "1\x03"
                          "Morning\x04\x01"
                          "3\x02"
                          "2\x03"
                          "Late\x04"),
              (Lines{"Glabel group labels = ", "2, 1, Morning", "3, 2, Late", "*"}));
}
