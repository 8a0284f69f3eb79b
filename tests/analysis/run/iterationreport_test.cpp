/*
 * Checks, character by character, the text that the iteration report writes while measures are
 * being estimated: headings, iteration lines, residual lines, pending messages and frames. Nothing
 * is estimated here; the tests fill an IterationValues by hand and pass it through the formatting
 * functions. The heading functions leave titles and a column picture in an IterationLayout, so a
 * test that needs them calls the heading first and hands the same layout on. Results are read back
 * from the report and, in several tests, from the screen. Box codes reach the screen unchanged,
 * while report lines are compared after EstimRun::ascii.
 */
#include "analysis/report/iterationreport.h"

#include <gtest/gtest.h>

#include "analysis/core/errorreporter.h"
#include "analysis/core/reportfile.h"
#include "tests/analysis/run/estimtest.h"

using namespace kelvor;
using test::EstimRun;

namespace {

const std::string bar(1, kBoxVertical);
std::string blanks(std::size_t n) { return std::string(n, ' '); }

// The report and screen layouts: Write iterations= and T3onscreen=.
struct ReportRun : EstimRun {
    // The two switches are independent: writeiteration selects the detailed or boxed layout of the
    // report, t3onscreen the boxed layout of the screen. With both false the report is boxed and
    // the screen gets the detailed line.
    ReportRun(bool detailed, bool boxedscreen) {
        a.settings.writeiteration = detailed ? -1 : 0;
        a.settings.t3onscreen = boxedscreen ? YesNo::yes : YesNo::no;
        a.run.newton = 1;  // no step adaptation
    }
    RunReport report{a};
};

// The percent is passed as a fraction, so .05 prints as 5.0. The bias cell count is not a
// parameter; a bias test sets it on the result.
IterationValues values(std::int32_t n, EstimationPhase phase, double score, float percent, double category, float logit,
                       float step, bool recount = false) {
    IterationValues v;
    v.iterationnumber = n;
    v.iterationphase = phase;
    v.recountrequired = recount;
    v.maxscoreresidual = score;
    v.maxresidualpercent = percent;
    v.maxcategoryresidual = category;
    v.maxlogitchange = logit;
    v.maxstepchange = step;
    return v;
}

}  // namespace

TEST(IterationReport, BoxedIterationLines) {
    struct Case {
        IterationValues v;
        std::string line;
    };
    // The starting phase prints as PROX too, and a required recount puts its text in the score
    // columns. With every maximum zero, the JMLE line keeps .0000 for score and logit but leaves
    // percent, category and step blank; in the last case, with score and logit nonzero, the zeros
    // are printed. Iteration 10000 is shortened to 10E3 to stay within four columns.
    const Case cases[] = {
        {values(3, EstimationPhase::prox, 0, 0, 0, .4055f, 0),
         " PROX   3     " + blanks(24) + "      .4055" + blanks(10)},
        {values(1, EstimationPhase::starting, 0, 0, 0, -1.5f, .1234f, true),
         " PROX   1     Recount required" + blanks(8) + "    -1.5000    .1234 "},
        {values(12, EstimationPhase::jmle, 1.23456, .05f, -2.5, -.0123f, .001f),
         " JMLE  12      1.2346   5.0    -2.5000     -.0123    .0010 "},
        {values(2, EstimationPhase::jmle, 0, 0, 0, 0, 0),
         " JMLE   2       .0000" + blanks(18) + "     .0000" + blanks(10)},
        {values(10000, EstimationPhase::jmle, 1, 0, 0, .5f, 0),
         " JMLE10E3      1.0000    .0      .0000      .5000    .0000 "},
    };
    for (const Case& c : cases) {
        ReportRun r(false, true);
        StepAdaptMemory kept;
        IterationLayout layout;
        iterationline(r.report, r.a.settings, r.a.report, r.a.run, layout, c.v, kept);
        const auto lines = r.reportlines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], EstimRun::ascii(bar + c.line + bar));
        // 59 characters of text plus a bar at each end, the width of the boxed heading.
        EXPECT_EQ(lines[0].size(), 61u);
        EXPECT_TRUE(r.showedline(bar + c.line + bar));
    }
}

TEST(IterationReport, BiasLinesCarryTheCellCount) {
    ReportRun r(false, false);
    IterationLayout layout;
    iterationheading(r.report, r.a.settings, layout, true, "1. Persons, 2. Items");
    IterationValues v = values(4, EstimationPhase::bias, 2.5, .1f, 0, .25f, 0);
    v.biascellcount = 17;
    StepAdaptMemory kept;
    iterationline(r.report, r.a.settings, r.a.report, r.a.run, layout, v, kept);
    const auto lines = r.reportlines();
    // Four heading lines and one iteration line, so index 2 is the second title line and index 4
    // the iteration.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], EstimRun::ascii(bar + "             Elements    %  Categories   Elements    Cells " + bar));
    EXPECT_EQ(lines[4],
              EstimRun::ascii(bar + " BIAS   4      2.5000  10.0" + blanks(12) + "     .2500" + "       17 " + bar));
    EXPECT_EQ(layout.residualhead,
              "Model:1. Persons, 2. Items  No.   Raw  Expected Residual Resd%  Value    Change  Cells");
    // The detailed line goes to the screen, with the count at its end.
    EXPECT_TRUE(r.showedline("Iteration    4  BIAS" + blanks(23) + "max.=     2.5  10.0     max.=   .250     17"));
}

TEST(IterationReport, DetailedLinesWithTheirFrames) {
    ReportRun r(true, false);
    IterationLayout layout;
    iterationheading(r.report, r.a.settings, layout, false, "");
    EXPECT_TRUE(r.reportlines().empty());  // the detailed layout has no boxed heading
    // No residual line is written between this heading and the iteration line, so the two frame
    // lines in the expected text stand next to each other.
    residualsheading(r.report, r.a.settings, layout, 1);
    StepAdaptMemory kept;
    iterationline(r.report, r.a.settings, r.a.report, r.a.run, layout,
                  values(1, EstimationPhase::starting, 0, 0, 0, .4055f, 0, true), kept);
    residualsheading(r.report, r.a.settings, layout, 12);
    iterationline(r.report, r.a.settings, r.a.report, r.a.run, layout,
                  values(12, EstimationPhase::jmle, 1.23456, .05f, 0, -.0123f, 0), kept);
    const std::string head = "Facet     Name          No./Cat   Raw  Expected Residual Resd%  Value    Change";
    // 77 horizontals and two end codes make 79, the width of the column heading.
    const std::string mid = std::string(1, 16) + std::string(77, kBoxHorizontal) + std::string(1, 21);
    const std::vector<std::string> expected = {
        "Iteration 1   Largest Residuals  |----------Score------------|   logit Measure",
        head,
        mid,
        mid,
        "Iteration    1  PROX  Recount required" + blanks(7) + blanks(22) + "max.=   .405",
        "Iteration 12  Largest Residuals  |----------Score------------|   logit Measure",
        head,
        mid,
        mid,
        "Iteration   12  JMLE" + blanks(23) + "max.=     1.2   5.0     max.=  -.012",
    };
    EXPECT_EQ(r.reportlines(), EstimRun::ascii(expected));
    EXPECT_EQ(head.size(), 79u);
    EXPECT_TRUE(r.showedline(expected[4]));
    EXPECT_TRUE(r.showedline(head));
}

TEST(IterationReport, BoxedHeadingOnReportAndScreen) {
    ReportRun r(false, true);
    // Starts at a value other than 59, so that the check below proves the heading itself sets the
    // width to the inside of the frame.
    r.a.settings.progresswidth = 70;
    IterationLayout layout;
    iterationheading(r.report, r.a.settings, layout, false, "");
    const std::string top = std::string(1, 22) + std::string(59, kBoxHorizontal) + std::string(1, 24);
    const std::string mid = std::string(1, 16) + std::string(59, kBoxHorizontal) + std::string(1, 21);
    const std::vector<std::string> expected = {
        top,
        bar + " Iteration      Max. Score Residual      Max. Logit Change " + bar,
        bar + "             Elements    %  Categories   Elements    Steps " + bar,
        mid,
    };
    EXPECT_EQ(r.reportlines(), EstimRun::ascii(expected));
    for (const std::string& l : expected) EXPECT_TRUE(r.showedline(l));
    EXPECT_EQ(r.a.settings.progresswidth, 59);
    // The layout keeps the column picture after the heading, from which the closing frame can be
    // drawn in the same width.
    EXPECT_EQ(framecodes(layout.columnpicture, "bot"),
              std::string(1, 25) + std::string(59, kBoxHorizontal) + std::string(1, 29));
}

TEST(IterationReport, ResidualLines) {
    ReportRun r(true, false);
    RunFailures failures(r.a);
    std::string out;
    // The numbers are, in order: element number, observed, expected, residual, percent as a
    // fraction, measure and change.
    residualline(r.a.settings, failures, out, EstimationPhase::jmle, "Persons", "P1", 1, 3, 2.5f, .5f, .1f, .405f, .1f);
    EXPECT_EQ(out,
              "Persons   P1              "
              "    1"
              "      3"
              "      2.5"
              "       .5"
              "  10.0"
              "    .405"
              "     .100");
    // Column widths 26 + 5 + 7 + 9 + 9 + 6 + 8 + 9 = 79, as wide as the detailed heading.
    EXPECT_EQ(out.size(), 79u);
    // In PROX the expected score, residual and percent stay blank; without a
    // label the facet name stands alone.
    residualline(r.a.settings, failures, out, EstimationPhase::prox, "Scale:", "", 12345, 10, 8, 2, .2f, -1.5f, 0);
    // The expected score 8, residual 2 and percent .2 were passed but give 9 + 9 + 6 = 24 blanks,
    // which keeps the measure in its column. The string holds this line alone: each call replaces
    // the previous text.
    EXPECT_EQ(out, "Scale:" + blanks(20) +
                       "12345"
                       "     10" +
                       blanks(24) + "  -1.500     .000");
}

TEST(IterationReport, PendingLinesAreWrittenOnceAndCleared) {
    ReportRun r(true, false);
    // Two of the three pending texts are equal, so "A" must come out once, while the different "B"
    // still gets its own line.
    r.a.report.residualtext = "A";
    r.a.report.changetext = "A";
    r.a.report.sharetext = "B";
    flushmessages(r.report, r.a.settings, r.a.report);
    EXPECT_EQ(r.reportlines(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(r.a.report.residualtext.empty());
    EXPECT_TRUE(r.a.report.changetext.empty());
    EXPECT_TRUE(r.a.report.sharetext.empty());
    // The boxed layouts show none of them.
    ReportRun boxed(false, true);
    boxed.a.report.changetext = "C";
    flushmessages(boxed.report, boxed.a.settings, boxed.a.report);
    EXPECT_TRUE(boxed.reportlines().empty());
    EXPECT_TRUE(boxed.host.lines.empty());
}

TEST(IterationReport, FrameLinesFromPictures) {
    const std::string picture = "x-----x---x";
    // Box codes are listed as integers because most lie below 32 and have no printable character.
    auto codes = [](std::vector<int> c) {
        std::string s;
        for (int x : c) s += static_cast<char>(x);
        return s;
    };
    // In a picture a dash becomes the horizontal 14 and an x a corner or joint chosen by its place
    // and the frame kind: in a top frame 22 at the left end, 23 inside and 24 at the right end.
    EXPECT_EQ(framecodes(picture, "top"), codes({22, 14, 14, 14, 14, 14, 23, 14, 14, 14, 24}));
    EXPECT_EQ(framecodes(picture, "mid"), codes({16, 14, 14, 14, 14, 14, 20, 14, 14, 14, 21}));
    EXPECT_EQ(framecodes(picture, "bot"), codes({25, 14, 14, 14, 14, 14, 28, 14, 14, 14, 29}));
    // Letters and spaces pass through unchanged. An x between spaces has no horizontal to join and
    // becomes 15, not the joint 20 of a middle frame.
    EXPECT_EQ(framecodes("ab x cd", "mid"), "ab" + codes({32, 15, 32}) + "cd");
}
