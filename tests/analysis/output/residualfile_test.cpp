// The residual file: heading order, the values of used and unused
// responses worked by hand, the response selection, decimals, the fixed
// form, the kinds, and the rules of the standardized residual, the
// log-probability and the most probable category.
#include "analysis/output/residualfile.h"

#include <cmath>
#include <gtest/gtest.h>

#include "analysis/data/obspass.h"
#include "analysis/output/tablewriters.h"
#include "analysis/report/speclines.h"
#include "tests/analysis/core/recordingreport.h"
#include "tests/analysis/data/recordingpass.h"
#include "tests/analysis/output/residualrun.h"

using namespace kelvor;
using test::Lines;
using test::ResidualRun;

namespace {

// The rows below keep this column order, and tests compare whole lines, so a moved or added column
// changes all of them.
const std::string kHeading =
    "Obs\tStp\tExp\tRes\tVar\tStRes\tWt\tLProb\tMeasure\tDispl\tStatus\tMPCat\tE1\tE2\tM1\tM2\tPersons\tTest_items";
// Worked from expected .50 and variance .25: residual 1 - .50 = .50, standardized .50 / sqrt(.25)
// = 1.00, and log-probability ln(.5) = -.69.
const std::string kAnneQ1 = "1\t1\t.50\t.50\t.25\t1.00\t1.00\t-.69\t50.00\t20.00\t1\t0\t1\t1\t50.00\t50.00\tAnne\tQ1";
// A response with status -2 keeps its datum, elements and measures, but its model values are
// written as zeros.
const std::string kAnneQ2 = "0\t0\t.00\t.00\t.00\t.00\t.00\t.00\t50.00\t.00\t-2\t0\t1\t2\t50.00\t50.00\tAnne\tQ2";
const std::string kBartQ1 =
    "2\t2\t1.50\t.50\t.25\t1.00\t1.00\t-.69\t50.00\t20.00\t1\t1\t2\t1\t50.00\t50.00\tBartholomew\tQ1";
// Without an element in the first facet, 999 stands for both its number and its label, and its
// measure is a bare 0 without decimals.
const std::string kNoneQ1 = "1\t1\t.50\t.50\t.25\t1.00\t1.00\t-.69\t50.00\t20.00\t1\t0\t999\t1\t0\t50.00\t999\tQ1";

}  // namespace

TEST(ResidualFile, ResponseSelection) {
    struct Case {
        std::int32_t selection;
        Lines lines;
    };
    // Selections 0 and 2 both give the three responses of status 1, 1 gives only the one of status
    // -2, and 3 gives all four in store order.
    const Case cases[] = {
        {0, {kHeading, kAnneQ1, kBartQ1, kNoneQ1}},
        {2, {kHeading, kAnneQ1, kBartQ1, kNoneQ1}},
        {1, {kHeading, kAnneQ2}},
        {3, {kHeading, kAnneQ1, kAnneQ2, kBartQ1, kNoneQ1}},
    };
    for (const Case& c : cases) {
        ResidualRun r;
        r.fourresponses();
        EXPECT_EQ(r.write(c.selection, "", "\t"), c.lines) << c.selection;
        EXPECT_EQ(r.a.run.errornumber, 0);
        // The caller's separator was used; CSV= is as it was.
        EXPECT_EQ(r.a.settings.csvalues, " ");
    }
}

TEST(ResidualFile, DecimalsFromTheTwelfthCharacter) {
    struct Case {
        const char* selection;
        const char* line;
    };
    // The Y in ninth place picks Measure, the ninth heading. A digit in twelfth place sets its
    // decimals; a letter there, or a string that ends sooner, gives two. With 0 decimals the point
    // stays: "50."
    const Case cases[] = {{"NNNNNNNNYNN2NNNN", "50.00"},
                          {"NNNNNNNNYNNYNNNN", "50.00"},
                          {"NNNNNNNNYNN4NNNN", "50.0000"},
                          {"NNNNNNNNYNN0NNNN", "50."},
                          {"NNNNNNNNY", "50.00"}};
    for (const Case& c : cases) {
        ResidualRun r;
        r.fourresponses();
        r.a.settings.residualfields = c.selection;
        // With no heading line, lines[0] is already the first response.
        r.a.settings.hlines = YesNo::no;
        const Lines lines = r.write(0, "", ",");
        ASSERT_EQ(lines.size(), 3u) << c.selection;
        EXPECT_EQ(lines[0], c.line) << c.selection;
    }
}

TEST(ResidualFile, FixedFormCutsLabels) {
    ResidualRun r;
    r.fourresponses();
    // An empty separator asks for the fixed form. Numbers are set right in ten characters, and
    // labels are cut or padded to nine after a blank: "Bartholomew" becomes "Bartholom".
    r.a.settings.residualfields = "YNNNNNNNNNY2NNNN";
    Lines lines = r.write(0, "", "");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "       Obs Persons   Test_items");
    EXPECT_EQ(lines[1], "         1 Anne      Q1       ");
    EXPECT_EQ(lines[2], "         2 Bartholom Q1       ");
    EXPECT_EQ(lines[3], "         1       999 Q1       ");
    // Quote marks count in the width, so "Test_items" keeps eight letters to fit ten characters
    // with its marks.
    r.a.settings.qm = "'";
    lines = r.write(0, "", "");
    EXPECT_EQ(lines[0], "     'Obs' 'Persons' 'Test_ite'");
}

TEST(ResidualFile, KindsAndHeadings) {
    ResidualRun r;
    r.fourresponses();
    // A spreadsheet would read "12" as a number and "=Sum" as a formula. The Excel kind adds a
    // no-break space (C2 A0 in UTF-8) to such labels, so they stay text; Q1 needs none, and the
    // kinds N and Rstat write them bare.
    r.a.arrays.elemlabel[1] = "12";
    r.a.arrays.facetlabel[1] = "=Sum";
    r.a.settings.residualfields = "YNNNNNNNNNY2NNNN";
    Lines lines = r.write(0, "Excel", "\t");
    EXPECT_EQ(lines[0], "Obs\t=Sum\xC2\xA0\tTest_items");
    EXPECT_EQ(lines[1], "1\t12\xC2\xA0\tQ1");
    lines = r.write(0, "N", "\t");
    EXPECT_EQ(lines[1], "1\t12\tQ1");
    // R data always has its heading line, as score files do.
    r.a.settings.hlines = YesNo::no;
    lines = r.write(0, "Rstat", "\t");
    EXPECT_EQ(lines[0], "Obs\t=Sum\tTest_items");
    EXPECT_EQ(r.write(0, "", "\t").size(), 3u);
}

// The writer without the run's sinks: its lines reach the sink it is given,
// the file is closed there unless in screen mode, the bar ends through the
// pass's control, and an error pending at the start takes the walk's place.
TEST(ResidualFile, WritesThroughSinksOfItsOwn) {
    ResidualRun r;
    r.fourresponses();
    RunStore store(r.a);
    const PassTables tables = passtables(r.a);
    struct Case {
        bool screen, pending;
        std::int32_t selection;
        Lines lines;
    };
    const Case cases[] = {
        {false, false, 3, {kHeading, kAnneQ1, kAnneQ2, kBartQ1, kNoneQ1}},
        {true, false, 1, {kHeading, kAnneQ2}},
        {false, true, 3, {kHeading}},
    };
    for (const Case& c : cases) {
        test::RecordingPass control;
        int asked = 0;
        // Counts the questions as well as answering them: the writer asks about a pending error
        // once for the whole file. The lambda refers to locals of this loop turn, so the pass must
        // not outlive it.
        const StorePass pass{store, r.a.arrays, r.a.settings, tables, control, [&] {
                                 ++asked;
                                 return c.pending;
                             }};
        test::RecordingReport report;
        test::RecordingFiles files;
        SpecFileOut out{report, files, c.screen, kResidualFile};
        residualsout(pass, out, c.selection, "", "\t");
        // Only the chosen arm is evaluated, so printed is not indexed in screen mode before the
        // next line expects it to be empty.
        EXPECT_EQ(c.screen ? report.reported : files.printed[kResidualFile], c.lines) << c.selection;
        EXPECT_EQ(c.screen ? files.printed.size() : report.reported.size(), 0u);
        EXPECT_EQ(files.closed, c.screen ? std::vector<int>{} : std::vector<int>{kResidualFile});
        EXPECT_EQ(report.shown, Lines{"Writing residual output file ..."});
        EXPECT_EQ(asked, 1);
        ASSERT_FALSE(control.marks.empty());
        // Holds for the pending case too: the bar is begun and ended even when no response is
        // walked.
        EXPECT_EQ(control.marks.front(), '>');
        EXPECT_EQ(control.marks.substr(control.marks.size() - 2), "<\n");
        EXPECT_TRUE(control.failures.empty());
    }
    EXPECT_EQ(r.a.run.errornumber, 0);
}

// The SPSS cases: tab-separated cells without quote marks, whatever QM= and
// CSV= say; the run's settings are left as they were.
TEST(ResidualFile, SpssRowsAreBareCellsAndLeaveTheSettings) {
    ResidualRun r;
    r.fourresponses();
    r.a.settings.residualfields = "YNNNNNNNNNYNNNNN";
    r.a.settings.qm = "'";
    const std::vector<Lines> rows = residualspssrows(RunStorePass(r.a), 0);
    // No heading row comes with the cases, and labels are not cut as they are in the fixed form.
    EXPECT_EQ(rows, (std::vector<Lines>{{"1", "Anne", "Q1"}, {"2", "Bartholomew", "Q1"}, {"1", "999", "Q1"}}));
    EXPECT_EQ(r.a.settings.qm, "'");
    EXPECT_EQ(r.a.settings.csvalues, " ");
}

TEST(ResidualFile, EmptyStoreGivesTheHeadingOnly) {
    ResidualRun r;
    r.store({}, {});
    r.a.settings.residualfields = "YYNNNNNNNNNYNNNN";
    // The letters in first and second place pick Obs and Stp; selection 3 would let any response
    // through, so the single line is due to the empty store.
    EXPECT_EQ(r.write(3, "", ","), (Lines{"Obs,Stp"}));
}

TEST(ResidualFile, FastForwardDoesNotCutTheFileShort) {
    ResidualRun r;
    r.fourresponses();
    r.a.run.fastforward = true;
    // The heading and all four responses.
    EXPECT_EQ(r.write(3, "", "\t").size(), 5u);
}

TEST(ResidualFile, ValuesOfOneResponse) {
    // Small, yet still a normal float, so its logarithm is finite.
    const float floor = std::exp(-80.0f);
    auto used = [](std::int16_t category, std::int16_t top, float e, float w) {
        Observation o;
        o.obsstatus = 1;
        o.obscategory = category;
        o.obsdatum = category;
        o.topcategory = top;
        o.expectedscore = e;
        o.modelvariance = w;
        o.residual = static_cast<float>(category) - e;
        // The divisor is kept at 1e-9 or more, so a variance of 0 gives a huge but finite square:
        // 1 / 1e-9 = 1e9.
        o.stdresidualsq = o.residual * o.residual / std::max(w, 1e-9f);
        o.obsweight = 1;
        return o;
    };
    // z squared 100: -9, never -10.
    ResidualValues v = responsevalues(used(0, 1, 0.99f, 0.0098f), std::vector<float>{0.01f, 0.99f}, 0, floor);
    // 0.99 squared over 0.0098 is about 100, whose root 10 is held to 9, with the sign of the
    // residual 0 - 0.99. The displacement stops at -10, far short of -0.99 / 0.0098 = -101.
    EXPECT_FLOAT_EQ(v.stdresidual, -9.0f);
    EXPECT_FLOAT_EQ(v.displacement, -10.0f);
    // An observed category of probability 0: ln(exp(-80)).
    v = responsevalues(used(1, 1, 0, 0), std::vector<float>{1, 0}, 0, floor);
    // Zero has no finite logarithm, so the floor takes its place.
    EXPECT_NEAR(v.lprob, -80.0f, 1e-3);
    EXPECT_FLOAT_EQ(v.displacement, 10.0f);  // variance below the floor
    EXPECT_TRUE(std::isfinite(v.stdresidual));
    // Residual 0: standardized residual and displacement 0.
    v = responsevalues(used(1, 2, 1, 0.5f), std::vector<float>{0.25f, 0.5f, 0.25f}, 0, floor);
    EXPECT_EQ(v.stdresidual, 0.0f);
    EXPECT_EQ(v.displacement, 0.0f);
    // Most probable category: ties above 0 go up, a tie with 0 keeps 0.
    struct Case {
        std::vector<float> p;
        std::int16_t mpcat;
    };
    // In the first case categories 1 and 2 tie at 0.4 and the upper one wins. With three equal
    // thirds category 0 is in the tie, so it stays, although 1 and 2 tie as well.
    const Case cases[] = {{{0.2f, 0.4f, 0.4f}, 2},
                          {{0.4f, 0.4f, 0.2f}, 0},
                          {{0.4f, 0.2f, 0.4f}, 0},
                          {{1.0f / 3, 1.0f / 3, 1.0f / 3}, 0},
                          {{0.1f, 0.6f, 0.3f}, 1}};
    for (const Case& c : cases) EXPECT_EQ(responsevalues(used(1, 2, 1, 0.5f), c.p, 0, floor).mpcat, c.mpcat);
    // The third argument is added to the category found: 2 + 3 = 5.
    EXPECT_EQ(responsevalues(used(1, 2, 1, 0.5f), std::vector<float>{0.2f, 0.4f, 0.4f}, 3, floor).mpcat, 5);
}
