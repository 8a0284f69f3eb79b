/*
 * Runs complete estimations on small hand-made designs and checks measures, statuses, notes and
 * report lines. A test declares its facets and scale, stores the observations, adjusts settings or
 * anchors where needed, and then calls estimate(). The facets come first because the observations
 * refer to their element slots. Where no closed answer exists, the helpers recompute expected
 * scores and category counts from the final measures, independently of the estimation code, and
 * compare them with the data.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "analysis/report/iterationreport.h"
#include "tests/analysis/run/estimtest.h"

using namespace kelvor;
using test::EstimRun;

namespace {

// Ten persons (positively oriented, not centred), five items (centred):
// person i answers items i, i+1, i+2 (mod 5) correctly, so every person
// scores 3 of 5 and every item 6 of 10.
void symmetric(EstimRun& r) {
    r.facets({{"Persons", 10, -1, -1}, {"Items", 5}});
    r.scale(0, 1, "D");
    // Adding 10 keeps the left side of % from going negative. Person 3 on item 1 gives 8 % 5 = 3,
    // a wrong answer; without the 10 it would be -2, which is below 3 and would count as correct.
    r.store(test::dichotomies(r, 10, 5, [](int i, int j) { return (j - i + 10) % 5 < 3; }));
}

}  // namespace

TEST(Estimation, SymmetricDesignGivesPersonsLogOfThreeHalvesAndItemsZero) {
    EstimRun r;
    symmetric(r);
    // Tighter limits than the run would otherwise use, because the measures are compared with
    // exact values to within 1e-4.
    r.a.settings.convergescore = 0.0001f;
    r.a.settings.convergelogit = 0.00001f;
    ASSERT_EQ(r.estimate(), Flow::go);
    const float expected = std::log(1.5f);  // .4055: P = 3/5 at the person measure
    for (int i = 1; i <= 10; ++i) {
        EXPECT_NEAR(r.measure(1, i), expected, 1e-4) << i;
        EXPECT_EQ(r.status(1, i), -1);
    }
    // Items are centred on zero, and 6 of 10 correct at person measure .4055 is just what a zero
    // item predicts, so no item has a reason to move.
    for (int j = 1; j <= 5; ++j) EXPECT_NEAR(r.measure(2, j), 0.0f, 1e-4) << j;
    EXPECT_EQ(r.a.run.estphase, EstimationPhase::afterestimation);
    EXPECT_FALSE(r.a.run.iterating);
}
namespace {

const std::string bar(1, kBoxVertical);

// Category probabilities of a rating scale at measure b.
std::vector<double> ratingprobs(double b, const std::vector<float>& thresholds) {
    std::vector<double> p(thresholds.size());
    double psi = 0, sum = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        // The sum makes ln(p[k] / p[k-1]) equal to b - thresholds[k]. Category 0 keeps psi = 0, so
        // thresholds[0] is never read. With b = 1 and one threshold of 0 the weights are 1 and
        // 2.718, giving probabilities .269 and .731.
        if (k > 0) psi += b - thresholds[k];
        p[k] = std::exp(psi);
        sum += p[k];
    }
    for (double& x : p) x /= sum;
    return p;
}

// Observed and model-expected scores of every element and count of every
// category, from the final measures: at convergence they agree.
struct Agreement {
    std::vector<double> observed, expected;
    std::vector<double> catobserved, catexpected;
};
Agreement agreement(EstimRun& r, const std::vector<test::EstimObs>& data, int persons, int items) {
    const ModelArrays& m = r.a.arrays;
    const std::int16_t top = m.scaletop[0];
    // Index 0 stays a filler so that thresholds[k] belongs to the step from category k-1 to k, as
    // ratingprobs expects.
    std::vector<float> thresholds(static_cast<std::size_t>(top) + 1, 0);
    for (int k = 1; k <= top; ++k)
        thresholds[static_cast<std::size_t>(k)] = m.scaleparam[0][static_cast<std::size_t>(k)];
    Agreement g;
    // Persons and items share one numbering that starts at 1, persons first, so a single vector
    // holds both and entry 0 stays zero. With 6 persons and 4 items it has 11 entries.
    g.observed.assign(static_cast<std::size_t>(persons + items) + 1, 0);
    g.expected = g.observed;
    g.catobserved.assign(thresholds.size(), 0);
    g.catexpected = g.catobserved;
    for (const test::EstimObs& o : data) {
        const int p = o.elements[0], i = o.elements[1];
        // Person minus item holds for positively oriented persons and negatively oriented items,
        // and the thresholds come from scale 0. A design with positive items or several scales
        // needs another formula here. Observation weights are not applied either, so the data must
        // have equal weights of one.
        const double b = m.elemmeasure[static_cast<std::size_t>(p)] - m.elemmeasure[static_cast<std::size_t>(i)];
        const auto probs = ratingprobs(b, thresholds);
        double e = 0;
        for (std::size_t k = 0; k < probs.size(); ++k) {
            e += static_cast<double>(k) * probs[k];
            g.catexpected[k] += probs[k];
        }
        g.catobserved[static_cast<std::size_t>(o.datum)] += 1;
        // The same observation counts towards its person and its item, so both receive the datum
        // and the same expected score.
        for (int x : {p, i}) {
            g.observed[static_cast<std::size_t>(x)] += o.datum;
            g.expected[static_cast<std::size_t>(x)] += e;
        }
    }
    return g;
}

void tight(EstimRun& r) {
    r.a.settings.convergescore = 0.0001f;
    r.a.settings.convergelogit = 0.00001f;
}

}  // namespace

TEST(Estimation, SymmetricDesignTableThreeBoxed) {
    EstimRun r;
    symmetric(r);
    ASSERT_EQ(r.estimate(), Flow::go);
    // The lines are checked by position, so a line added to the heading moves the indexes below
    // it.
    const auto lines = r.reportlines();
    // Title block, four heading lines, one line per iteration, the bottom frame.
    ASSERT_GE(lines.size(), 13u);
    EXPECT_EQ(lines[2], "Table 3. Iteration Report.");
    EXPECT_EQ(lines[5], EstimRun::ascii(bar + " Iteration      Max. Score Residual      Max. Logit Change " + bar));
    // PROX from measures 0: persons move to ln(3/2), the items' step is centred away.
    EXPECT_EQ(lines[8],
              EstimRun::ascii(bar + " PROX   1" + std::string(32, ' ') + "   .4055" + std::string(10, ' ') + bar));
    EXPECT_EQ(lines[9].substr(0, 10), EstimRun::ascii(bar + " JMLE   2"));
    EXPECT_EQ(lines[10], EstimRun::ascii(std::string(1, 25) + std::string(59, kBoxHorizontal) + std::string(1, 29)));
    EXPECT_EQ(lines[11], "Subset connection O.K.");
    EXPECT_EQ(lines[12], "");
    EXPECT_TRUE(r.showedline("Subset connection O.K."));
    EXPECT_TRUE(r.a.constraintnote.empty());  // one floating facet: no warning
}

TEST(Estimation, SymmetricDesignTableThreeDetailed) {
    EstimRun r;
    symmetric(r);
    // The value -1 selects the detailed form of the table, which prints residuals, facet means and
    // largest changes in place of the boxed rows. The last check makes sure that no boxed row
    // slips in between.
    r.a.settings.writeiteration = -1;
    ASSERT_EQ(r.estimate(), Flow::go);
    EXPECT_TRUE(r.reported("Iteration 1   Largest Residuals  |----------Score------------|   logit Measure"));
    EXPECT_TRUE(r.reported("Persons         Mean=    .41 S.D.=    .00 Count=    10"));
    EXPECT_TRUE(r.reported("Items           Mean=    .00 S.D.=    .00 Count=     5"));
    // The largest change of iteration 1: the first person, raw score 3, PROX.
    EXPECT_TRUE(
        r.reported("Persons   P1              "
                   "    1"
                   "      3" +
                   std::string(24, ' ') + "    .405     .405"));
    EXPECT_TRUE(r.reported("Iteration    1  PROX" + std::string(47, ' ') + "max.=   .405"));
    const auto lines = r.reportlines();
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& l) {
        return !l.empty() && l[0] == static_cast<char>(kBoxVertical);
    }));
}

TEST(Estimation, JmleSolvesTheLikelihoodEquationsOfDichotomies) {
    EstimRun r;
    r.facets({{"Persons", 6, -1, -1}, {"Items", 4}});
    r.scale(0, 1, "D");
    // Persons score 1, 2, 2, 3, 3, 3 of 4 and items 5, 4, 3, 2 of 6. Nobody and nothing is at zero
    // or the maximum, so the likelihood equations have a finite solution for each element. A
    // changed answer should keep it that way.
    const int answers[6][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 1, 0}, {1, 1, 1, 0}, {0, 1, 1, 1}, {1, 1, 0, 1}};
    const auto data = test::dichotomies(r, 6, 4, [&](int i, int j) { return answers[i - 1][j - 1] == 1; });
    r.store(data);
    tight(r);
    ASSERT_EQ(r.estimate(), Flow::go);
    // At the maximum of the likelihood the expected raw score of an element equals its observed
    // one. That is the property tested, so no reference measures have to be stored.
    const Agreement g = agreement(r, data, 6, 4);
    for (std::size_t e = 1; e < g.observed.size(); ++e) EXPECT_NEAR(g.expected[e], g.observed[e], 0.01) << e;
    double mean = 0;
    for (int j = 1; j <= 4; ++j) mean += r.measure(2, j);
    EXPECT_NEAR(mean, 0.0, 1e-4);                 // the items are centred
    EXPECT_LT(r.measure(2, 1), r.measure(2, 4));  // the most often solved item is the easiest
}

TEST(Estimation, RatingScaleThresholdsMatchTheCategoryCounts) {
    EstimRun r;
    r.facets({{"Persons", 5, -1, -1}, {"Items", 4}});
    r.scale(0, 2, "R2");
    // The 20 ratings hold category 0 five times, category 1 nine times and category 2 six times.
    // Persons total 2 to 6 of 8 and items 2 to 7 of 10, so no element is extreme and both
    // thresholds can be estimated.
    const int ratings[5][4] = {{0, 1, 0, 1}, {1, 1, 2, 0}, {2, 1, 1, 0}, {2, 2, 1, 1}, {1, 2, 2, 0}};
    std::vector<test::EstimObs> data;
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 4; ++j)
            data.push_back({{r.slot(1, i), r.slot(2, j)}, static_cast<std::int16_t>(ratings[i - 1][j - 1])});
    r.store(data);
    tight(r);
    ASSERT_EQ(r.estimate(), Flow::go);
    const Agreement g = agreement(r, data, 5, 4);
    for (std::size_t e = 1; e < g.observed.size(); ++e) EXPECT_NEAR(g.expected[e], g.observed[e], 0.01) << e;
    // Matching element scores alone would not fix the thresholds; the category counts have to
    // agree as well.
    for (std::size_t k = 0; k < g.catobserved.size(); ++k) EXPECT_NEAR(g.catexpected[k], g.catobserved[k], 0.01) << k;
    const auto& thresholds = r.a.arrays.scaleparam[0];
    EXPECT_NEAR(thresholds[1] + thresholds[2], 0.0f, 1e-5);  // the thresholds are centred
}

TEST(Estimation, UnobservedCategoryIsKept) {
    EstimRun r;
    r.facets({{"Persons", 4, -1, -1}, {"Items", 3}});
    r.scale(0, 3, "R3K");
    // Set before the data are stored, this asks for category 2 to stay in the scale although
    // nobody uses it. The top category therefore remains 3 and is not renumbered to 2.
    r.a.arrays.modelkeep = {-1};
    const int ratings[4][3] = {{0, 1, 3}, {1, 3, 0}, {3, 0, 1}, {1, 1, 3}};  // no 2
    std::vector<test::EstimObs> data;
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 3; ++j)
            data.push_back({{r.slot(1, i), r.slot(2, j)}, static_cast<std::int16_t>(ratings[i - 1][j - 1])});
    r.store(data);
    tight(r);
    ASSERT_EQ(r.estimate(), Flow::go);
    const ModelArrays& m = r.a.arrays;
    EXPECT_EQ(m.scaletop[0], 3);
    EXPECT_EQ(m.catstatus[0][2], -3);
    EXPECT_EQ(m.scaleparam[0][2], 0.0f);
    EXPECT_EQ(m.catexpcount[0][2], 0.0);  // a kept category has no probability
    // Category 2 is left out here, having been checked above. The counts come from the run itself
    // and not from agreement(), because ratingprobs would turn the threshold of 0 into a positive
    // probability for the unused category.
    for (int k : {0, 1, 3})
        EXPECT_NEAR(m.catexpcount[0][static_cast<std::size_t>(k)], m.catobscount[0][static_cast<std::size_t>(k)], 0.02)
            << k;
}

TEST(Estimation, BinomialAndPoissonCountsMatchTheirExpectations) {
    struct Case {
        std::int16_t type, top;
        const char* code;
    };
    // The first number selects the formula used below: 1 for binomial trials with the top as their
    // number, 2 for Poisson counts, where the top of 20 lies well above the largest count of 4.
    for (const Case& c : {Case{1, 4, "B4"}, Case{2, 20, "P"}}) {
        EstimRun r;
        r.facets({{"Persons", 4, -1, -1}, {"Items", 3}});
        r.scale(c.type, c.top, c.code);
        const int counts[4][3] = {{1, 2, 0}, {2, 3, 1}, {3, 2, 2}, {4, 3, 1}};
        std::vector<test::EstimObs> data;
        for (int i = 1; i <= 4; ++i)
            for (int j = 1; j <= 3; ++j)
                data.push_back({{r.slot(1, i), r.slot(2, j)}, static_cast<std::int16_t>(counts[i - 1][j - 1])});
        r.store(data);
        tight(r);
        ASSERT_EQ(r.estimate(), Flow::go) << c.code;
        // Discrimination anchored at 1: binomial E = n / (1 + e^-b), Poisson E = e^b.
        std::vector<double> observed(8, 0), expected(8, 0);
        for (const test::EstimObs& o : data) {
            const double b = r.a.arrays.elemmeasure[static_cast<std::size_t>(o.elements[0])] -
                             r.a.arrays.elemmeasure[static_cast<std::size_t>(o.elements[1])];
            // At b = 0 the binomial case expects 4 / 2 = 2 successes and the Poisson case a count
            // of 1. The top plays no part in the Poisson expectation.
            const double e = c.type == 1 ? c.top / (1 + std::exp(-b)) : std::exp(b);
            for (int x : o.elements) {
                observed[static_cast<std::size_t>(x)] += o.datum;
                expected[static_cast<std::size_t>(x)] += e;
            }
        }
        // Entries 1 to 4 are the persons and 5 to 7 the items; entry 0 is unused, hence the size
        // of 8.
        for (std::size_t e = 1; e < 8; ++e) EXPECT_NEAR(expected[e], observed[e], 0.01) << c.code << e;
        EXPECT_EQ(r.a.arrays.scaleparam[0][0], 1.0f);
    }
}

TEST(Estimation, AnchoredItemStaysAndTheOthersFollowTheData) {
    EstimRun r;
    symmetric(r);
    ModelArrays& m = r.a.arrays;
    const auto anchored = static_cast<std::size_t>(r.slot(2, 1));
    // Status 1 marks the element as anchored. The status, the current measure and the anchor value
    // are set together, after symmetric() has created the elements and before estimate() reads
    // them.
    m.elemstatus[anchored] = 1;
    m.elemmeasure[anchored] = 1.0f;
    m.elemstats[anchored].anchorvalue = 1.0f;
    tight(r);
    ASSERT_EQ(r.estimate(), Flow::go);
    EXPECT_FLOAT_EQ(r.measure(2, 1), 1.0f);
    // Every item is solved equally often, so the free items meet the anchored
    // one: the whole frame moves to the anchor, persons at 1 + ln(3/2).
    for (int j = 2; j <= 5; ++j) EXPECT_NEAR(r.measure(2, j), 1.0f, 0.01) << j;
    for (int i = 1; i <= 10; ++i) EXPECT_NEAR(r.measure(1, i), 1.0f + std::log(1.5f), 0.01) << i;
}

TEST(Estimation, PositiveItemsMirrorNegativeOnes) {
    std::vector<float> items[2];
    for (int positive : {0, 1}) {
        EstimRun r;
        // The third member is the orientation: -1 makes the items positive like the persons, 0
        // leaves them negative. Both runs use the same answers and centre the items on zero, so
        // only the sign of the item measures may differ.
        r.facets({{"Persons", 6, -1, -1}, {"Items", 4, static_cast<std::int16_t>(positive ? -1 : 0)}});
        r.scale(0, 1, "D");
        const int answers[6][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 1, 0}, {1, 1, 1, 0}, {0, 1, 1, 1}, {1, 1, 0, 1}};
        r.store(test::dichotomies(r, 6, 4, [&](int i, int j) { return answers[i - 1][j - 1] == 1; }));
        tight(r);
        ASSERT_EQ(r.estimate(), Flow::go);
        for (int j = 1; j <= 4; ++j) items[positive].push_back(r.measure(2, j));
    }
    for (std::size_t j = 0; j < 4; ++j) EXPECT_NEAR(items[1][j], -items[0][j], 1e-3) << j;
}

TEST(Estimation, ConstraintWarnings) {
    struct Case {
        std::int16_t persons, items;
        std::string note;
    };
    // The two numbers are the noncentre flags of persons and items. With 0, 0 both facets are
    // centred and the frame is fixed twice; with -1, -1 neither is and it can drift; one floating
    // facet is the regular case and gives no note.
    const Case cases[] = {
        {0, 0, "Warning (7)! Over-constrained?  Noncenter= not in effect"},
        {-1, -1, "Warning (8)! Under-constrained?  Noncenter= for two or more facets"},
        {-1, 0, ""},
    };
    for (const Case& c : cases) {
        EstimRun r;
        r.facets({{"Persons", 6, -1, c.persons}, {"Items", 4, 0, c.items}});
        r.scale(0, 1, "D");
        const int answers[6][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 1, 0}, {1, 1, 1, 0}, {0, 1, 1, 1}, {1, 1, 0, 1}};
        r.store(test::dichotomies(r, 6, 4, [&](int i, int j) { return answers[i - 1][j - 1] == 1; }));
        tight(r);
        ASSERT_EQ(r.estimate(), Flow::go);
        EXPECT_EQ(r.a.constraintnote, c.note);
        if (!c.note.empty()) {
            const auto lines = r.reportlines();
            EXPECT_EQ(std::count(lines.begin(), lines.end(), c.note), 1);
            const auto at = std::find(lines.begin(), lines.end(), c.note);
            ASSERT_NE(at + 1, lines.end());
            // The note has to appear once in the report and be followed by an empty line.
            EXPECT_EQ(*(at + 1), "");
        }
    }
}

TEST(Estimation, AllDataExtremeIsErrorF36) {
    // Every person has a zero or perfect score.
    EstimRun r;
    r.facets({{"Persons", 2, -1, -1}, {"Items", 3}});
    r.scale(0, 1, "D");
    // Person 1 gets everything right and ends with status -3, person 2 gets everything wrong and
    // ends with -2. With both removed no data remain, so the run must halt instead of returning
    // measures.
    r.store(test::dichotomies(r, 2, 3, [](int i, int) { return i == 1; }));
    EXPECT_EQ(r.estimate(), Flow::halt);
    EXPECT_EQ(r.status(1, 1), -3);
    EXPECT_EQ(r.status(1, 2), -2);
    EXPECT_TRUE(r.reported("Error F36: All data eliminated as extreme."));
}

TEST(Estimation, ExtremePersonAsksForARecount) {
    EstimRun r;
    r.facets({{"Persons", 4, -1, -1}, {"Items", 3}});
    r.scale(0, 1, "D");
    // Person 4 answers everything: extreme after the first update.
    const int answers[4][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 1}, {1, 1, 1}};
    r.store(test::dichotomies(r, 4, 3, [&](int i, int j) { return answers[i - 1][j - 1] == 1; }));
    ASSERT_EQ(r.estimate(), Flow::go);
    const auto lines = r.reportlines();
    // The recount costs a second PROX pass, which moves the first JMLE line to iteration 3; in the
    // symmetric design it is iteration 2. The extreme person still receives a measure, above that
    // of person 2.
    EXPECT_EQ(lines[8].substr(0, 31), EstimRun::ascii(bar + " PROX   1     Recount required"));
    EXPECT_EQ(lines[9].substr(0, 31), EstimRun::ascii(bar + " PROX   2" + std::string(21, ' ')));
    EXPECT_EQ(lines[10].substr(0, 10), EstimRun::ascii(bar + " JMLE   3"));
    EXPECT_EQ(r.status(1, 4), -3);
    EXPECT_GT(r.measure(1, 4), r.measure(1, 2));
}

TEST(Estimation, IterationLimit) {
    EstimRun r;
    r.facets({{"Persons", 6, -1, -1}, {"Items", 4}});
    r.scale(0, 1, "D");
    const int answers[6][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 1, 0}, {1, 1, 1, 0}, {0, 1, 1, 1}, {1, 1, 0, 1}};
    r.store(test::dichotomies(r, 6, 4, [&](int i, int j) { return answers[i - 1][j - 1] == 1; }));
    // Both limits are far too small to be met in a few passes, so the iteration limit is what ends
    // the run. Reaching it is reported but is no error: the flow is still go.
    r.a.settings.convergescore = 1e-9f;
    r.a.settings.convergelogit = 1e-9f;
    r.a.settings.iterations = 5;
    ASSERT_EQ(r.estimate(), Flow::go);
    EXPECT_EQ(r.a.estim.iterationcount, 5);
    const auto lines = r.reportlines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "'Iterations=5' reached.  'Iterations=0' removes limit"), 1);
}

TEST(Estimation, SubsetMessages) {
    struct Case {
        std::int16_t subsetmode;
        bool disjoint;
        std::string note;
    };
    const Case cases[] = {
        {1, false, "Subset connection O.K."},
        {1, true, "Warning (6)! There may be 2 disjoint subsets"},
        {0, true, "Warning (2)! Subset checking bypassed"},
    };
    for (const Case& c : cases) {
        EstimRun r;
        r.facets({{"Persons", 4, -1, -1}, {"Items", 4}});
        r.scale(0, 1, "D");
        r.a.settings.subsetmode = c.subsetmode;
        // With checking off, the test supplies the note itself, and the run has to keep it and
        // print it unchanged.
        if (c.subsetmode == 0) r.a.subsetnote = "Warning (2)! Subset checking bypassed";
        // Persons 1-2 take items 1-2, persons 3-4 items 3-4 (when disjoint).
        std::vector<test::EstimObs> data;
        for (int i = 1; i <= 4; ++i)
            for (int j = 1; j <= 4; ++j) {
                // True when person and item fall in different halves. Skipping those pairs leaves
                // two blocks with no common person or item, so their measures cannot be compared.
                if (c.disjoint && (i <= 2) != (j <= 2)) continue;
                // Alternating answers give each person one success in two, or two in four when
                // connected, and the items likewise. No element is extreme, so the subset note is
                // the one thing that varies.
                data.push_back({{r.slot(1, i), r.slot(2, j)}, static_cast<std::int16_t>((i + j) % 2)});
            }
        r.store(data);
        ASSERT_EQ(r.estimate(), Flow::go);
        EXPECT_EQ(r.a.subsetnote, c.note);
        const auto lines = r.reportlines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], c.note);
        EXPECT_EQ(lines.back(), "");
        // The mode is back at 0 after the run in each case, whatever it was before.
        EXPECT_EQ(r.a.settings.subsetmode, 0);
        const bool validating = r.showedline("Validating subset connection... Subsets=No to bypass, Ctrl+F to skip");
        EXPECT_EQ(validating, c.subsetmode != 0);
        if (c.disjoint && c.subsetmode != 0) {
            EXPECT_TRUE(r.showedline("Consolidating 2 subsets"));
            EXPECT_EQ(r.a.estim.subsets.nsubsets, 2);
            EXPECT_EQ(r.a.estim.subsets.subsetrenumber.size() > 2, true);
        }
    }
}

TEST(Estimation, FinishDuringACheckingPassSkipsOnlyTheSubsetCheck) {
    EstimRun r;
    symmetric(r);
    tight(r);
    bool pressed = false;
    r.host.onLine = [&](ScreenLine kind, const std::string& text) {
        // The flag is raised once, at the first mark. Without the guard a later "=" would raise it
        // again, after the subset check had used it up, and the final check that it is cleared
        // could fail.
        if (kind == ScreenLine::mark && text == "=" && !pressed) {
            r.a.run.fastforward = true;  // Ctrl+F at the first progress mark
            pressed = true;
        }
    };
    ASSERT_EQ(r.estimate(), Flow::go);
    EXPECT_TRUE(r.showedline("#"));
    EXPECT_EQ(r.a.subsetnote, "Warning (5)! Subset connection not verified");
    EXPECT_EQ(r.a.settings.subsetmode, 0);
    EXPECT_FALSE(r.a.run.fastforward);
    EXPECT_NEAR(r.measure(1, 1), std::log(1.5f), 1e-4);  // the iterations went on
    // No subsets are counted when the check is cut short, and the report carries a warning in
    // place of the O.K. line.
    EXPECT_EQ(r.a.estim.subsets.nsubsets, 0);
    EXPECT_TRUE(r.reported("Warning (5)! Subset connection not verified"));
}

TEST(Estimation, EqualWeightsGiveTheSameMeasures) {
    std::vector<float> measures[2];
    for (int weighted : {0, 1}) {
        EstimRun r;
        r.facets({{"Persons", 6, -1, -1}, {"Items", 4}});
        r.scale(0, 1, "D");
        const int answers[6][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 1, 0}, {1, 1, 1, 0}, {0, 1, 1, 1}, {1, 1, 0, 1}};
        auto data = test::dichotomies(r, 6, 4, [&](int i, int j) { return answers[i - 1][j - 1] == 1; });
        for (test::EstimObs& o : data) o.weight = weighted ? 2.0f : 1.0f;
        r.store(data);
        tight(r);
        ASSERT_EQ(r.estimate(), Flow::go);
        EXPECT_EQ(r.a.estim.weightsused, weighted);
        EXPECT_EQ(r.a.arrays.elemstats[1].minweight, weighted ? 2.0f : 1.0f);
        // The count is the sum of weights and not the number of answers: four items at weight 2
        // give 8. Doubling the weights scales observed and expected scores alike, so the solution
        // stays where it was.
        EXPECT_EQ(r.a.arrays.elemstats[1].count, weighted ? 8.0f : 4.0f);
        for (std::int32_t e = 1; e <= 10; ++e)
            measures[weighted].push_back(r.a.arrays.elemmeasure[static_cast<std::size_t>(e)]);
    }
    for (std::size_t e = 0; e < measures[0].size(); ++e) EXPECT_NEAR(measures[1][e], measures[0][e], 1e-3) << e;
}

TEST(Estimation, PriorityLevelsEstimateTheirFacetsInTurn) {
    EstimRun r;
    // The last member is the priority level: persons are estimated at level 1, items at level 2.
    // With items still at zero the persons already reach ln(3/2), and the items then have nothing
    // to correct, so the result matches the run without levels.
    r.facets({{"Persons", 10, -1, -1, " ", 1}, {"Items", 5, 0, 0, " ", 2}});
    r.scale(0, 1, "D");
    r.store(test::dichotomies(r, 10, 5, [](int i, int j) { return (j - i + 10) % 5 < 3; }));
    tight(r);
    ASSERT_EQ(r.estimate(), Flow::go);
    EXPECT_TRUE(r.reported(" Priority: 2"));
    EXPECT_EQ(r.a.estim.prioritysteps, 1);
    EXPECT_NEAR(r.measure(1, 1), std::log(1.5f), 1e-4);
    EXPECT_NEAR(r.measure(2, 1), 0.0f, 1e-4);
}
