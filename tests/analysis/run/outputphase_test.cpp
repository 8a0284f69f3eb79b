// The last phase: tables by their switches, Table 7 with what the fit phase
// left, the subset line and the bias selections.
#include <algorithm>
#include <gtest/gtest.h>

#include "analysis/run/outputsteps.h"
#include "tests/analysis/run/fittest.h"

using namespace kelvor;
using test::FitRun;

namespace {

// Four examinees rated right or wrong by two raters: the raters agree on
// examinees 1 (both right) and 4 (both wrong), not on 2 and 3.
void ratedexaminees(FitRun& r) {
    r.facets({{"Examinees", 4, -1, -1}, {"Raters", 2}});
    r.scale(0, 1, "D");
    const int answers[4][2] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
    std::vector<test::EstimObs> list;
    for (int e = 1; e <= 4; ++e)
        for (int k = 1; k <= 2; ++k)
            list.push_back({{r.slot(1, e), r.slot(2, k)}, static_cast<std::int16_t>(answers[e - 1][k - 1])});
    r.store(list);
}

std::size_t firstline(const std::vector<std::string>& lines, const std::string& start) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(start, 0) == 0) return i;
    return lines.size();
}

bool containing(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

}  // namespace

TEST(OutputPhase, InterRaterAgreementReachesTable7) {
    FitRun r;
    ratedexaminees(r);
    r.a.settings.interrater = {2};
    ASSERT_EQ(r.estimate(), Flow::go);
    ASSERT_EQ(fitphase(r.a), Flow::go);
    ASSERT_EQ(outputphase(r.a), Flow::go);
    const auto lines = FitRun::ascii(r.reportlines());
    // Four opportunities (one per examinee), two exact agreements.
    EXPECT_TRUE(containing(lines, "Inter-Rater agreement opportunities: 4  Exact agreements: 2 =  50.0%  Expected: "));
    EXPECT_TRUE(containing(lines, " Obs %  Exp % |"));
    // Each rater agrees on two of its four opportunities.
    EXPECT_TRUE(containing(lines, "|  50.0 ") && containing(lines, " 1 R1 "));
    EXPECT_TRUE(r.finite());
}

TEST(OutputPhase, TablesInTheirOrder) {
    FitRun r;
    r.symmetric();
    ASSERT_EQ(r.estimate(), Flow::go);
    ASSERT_EQ(fitphase(r.a), Flow::go);
    ASSERT_EQ(outputphase(r.a), Flow::go);
    const auto lines = r.reportlines();
    const std::size_t t3 = firstline(lines, "Table 3. Iteration Report");
    const std::size_t t4 = firstline(lines, "Table 4. Unexpected Responses - appears after Table 8.");
    const std::size_t t5 = firstline(lines, "Table 5. Measurable Data Summary.");
    const std::size_t t7 = firstline(lines, "Table 7.1.1  Persons Measurement Report");
    const std::size_t t72 = firstline(lines, "Table 7.2.1  Items Measurement Report");
    ASSERT_LT(t72, lines.size());
    EXPECT_LT(t3, t4);
    EXPECT_LT(t4, t5);
    EXPECT_LT(t5, t7);
    EXPECT_LT(t7, t72);
    EXPECT_TRUE(r.finite());
}

// Tables=N skips the tables of the last phase, not Table 5 of the fit phase.
TEST(OutputPhase, TablesSwitchedOff) {
    struct Case {
        const char* tables;
        const char* arrange;
        bool table5, table7;
    };
    const Case cases[] = {
        {"N", "mN,fN,N", true, false},
        {"1111110", "mN,fN,N", true, false},
        {"Y", "", true, false},  // no arrangement: no Table 7
        {"11110", "N", false, true},
    };
    for (const Case& c : cases) {
        FitRun r;
        r.symmetric();
        r.a.settings.tables = c.tables;
        r.a.settings.arrange = c.arrange;
        ASSERT_EQ(r.estimate(), Flow::go);
        ASSERT_EQ(fitphase(r.a), Flow::go);
        ASSERT_EQ(outputphase(r.a), Flow::go);
        EXPECT_EQ(r.countlines("Table 5.") == 1, c.table5) << c.tables;
        EXPECT_EQ(r.countlines("Table 7.") > 0, c.table7) << c.tables;
    }
}

// Two subsets with subset reporting off: one line in place of the rulers.
TEST(OutputPhase, DisconnectedSubsetsLine) {
    for (std::int16_t reporting : {0, 1}) {
        FitRun r;
        r.symmetric();
        ASSERT_EQ(r.estimate(), Flow::go);
        ASSERT_EQ(fitphase(r.a), Flow::go);
        r.a.estim.subsets.subsetlinks = {0, -1, -1};
        r.a.settings.subsets = reporting;
        r.a.settings.arrange = "";
        ASSERT_EQ(outputphase(r.a), Flow::go);
        EXPECT_EQ(r.reported("There are 2 disconnected subsets identified in Table 7."), reporting == 0);
    }
}

TEST(OutputPhase, PendingErrorAfterTheTablesHalts) {
    FitRun r;
    r.symmetric();
    ASSERT_EQ(r.estimate(), Flow::go);
    ASSERT_EQ(fitphase(r.a), Flow::go);
    r.a.settings.arrange = "";
    r.a.run.errornumber = 35;
    EXPECT_EQ(outputphase(r.a), Flow::halt);
    EXPECT_TRUE(r.showed("Error F35"));
}

TEST(OutputPhase, BiasDirectionStartsTheBiasPhase) {
    FitRun r;
    r.symmetric();
    ASSERT_EQ(r.estimate(), Flow::go);
    ASSERT_EQ(fitphase(r.a), Flow::go);
    r.a.settings.biasdirection = 1;
    r.a.arrays.modelfields[1][0] = "?B";
    r.a.arrays.modelfields[2][0] = "?B";
    ASSERT_EQ(outputphase(r.a), Flow::go);
    EXPECT_EQ(r.a.run.estphase, EstimationPhase::bias);
    EXPECT_EQ(r.a.settings.biasmode, -1);
    ASSERT_GE(r.a.arrays.biasfacets.size(), 3u);
    EXPECT_EQ(r.a.arrays.biasfacets[1], 1);
    EXPECT_EQ(r.a.arrays.biasfacets[2], 2);
}

TEST(OutputSteps, RelativeNamesInTheCurrentFolder) {
    EXPECT_EQ(absoluteoutput("scores.txt", "/home/u"), "/home/u/scores.txt");
    EXPECT_EQ(absoluteoutput("scores.txt", "/"), "/scores.txt");
    EXPECT_EQ(absoluteoutput("/tmp/scores.txt", "/home/u"), "/tmp/scores.txt");
    EXPECT_EQ(absoluteoutput("out/scores.txt", "/home/u"), "out/scores.txt");
}

// Rows 0 and 1 have "B" at the same positions: one analysis. Row 2 has one
// "B" only: none. Row 3 names facets 3 and 2, in that order: sorted.
TEST(OutputSteps, BiasSelections) {
    ModelArrays m;
    m.activepositions = 3;
    m.activefacet = {0, 3, 1, 2};
    m.nmodels = 3;
    m.modelfields = {
        {"", "", "", ""},
        {"?", "?", "?", "?B"},
        {"?B", "#B", "?B", "?"},
        {"?B", "?B", "?", "?B"},
    };
    const auto selections = biasselections(m);
    ASSERT_EQ(selections.size(), 2u);
    EXPECT_EQ(selections[0], (std::vector<std::int16_t>{1, 2}));
    EXPECT_EQ(selections[1], (std::vector<std::int16_t>{2, 3}));
}
