#include "analysis/data/pbscorr.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "analysis/data/runstore.h"
#include "tests/analysis/data/recordingpass.h"
#include "tests/analysis/data/statstest.h"

using namespace kelvor;
using test::StatObs;
using test::StoreRun;

namespace {

// The counting pass on the run's store, arrays and settings.
void countpass(StoreRun& r) {
    RunStore store(r.a);
    RunPassControl control(r.a);
    pointbiserialcountpass({store, r.a.arrays, r.a.settings, r.a.pointbiserial, passtables(r.a), control});
}

void bothpasses(StoreRun& r) {
    countpass(r);
    ASSERT_FALSE(r.stopped());
    RunStore store(r.a);
    RunPassControl control(r.a);
    pointbiserialcorrelationpass({store, r.a.arrays, r.a.settings, r.a.pointbiserial, passtables(r.a), control},
                                 r.a.report.outputline);
    ASSERT_FALSE(r.stopped());
}

// Persons 1-3 and items 4-5, scores 0-2:
//        I1 I2  total
//   P1    2  2    4
//   P2    1  0    1
//   P3    0  1    1
const std::vector<StatObs> kThreeByTwo = {
    {{1, 4}, 0, 1, 2}, {{1, 5}, 0, 1, 2}, {{2, 4}, 0, 1, 1}, {{2, 5}, 0, 1, 0}, {{3, 4}, 0, 1, 0}, {{3, 5}, 0, 1, 1},
};

}  // namespace

TEST(PointBiserial, ExcludingAndIncludingTheCurrentObservation) {
    // "I": item 1 pairs (x, y) = (2, 2), (1, .5), (0, .5): r = .5 / sqrt(2/3 x 1/2) = .8660254.
    // "Y": item 1 pairs (2, 2), (1, 0), (0, 1): r = (1/3) / (2/3) = .5; person 2
    // pairs (1, 1), (0, 1.5): r = -1. Person 1's score never varies: 0.
    struct Case {
        std::string kind;
        std::vector<float> expected;  // elements 1..5
    };
    const Case cases[] = {
        {"I", {0, 0, 0, 0.8660254f, 0.8660254f}},
        {"Y", {0, -1, -1, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        StoreRun r;
        test::statmodel(r, {3, 2}, {1, 2}, 2);
        r.a.settings.ptbiserial = choiceof<PointCorrelation>(c.kind);
        test::storestats(r, kThreeByTwo);
        bothpasses(r);
        for (std::size_t k = 1; k <= 5; ++k) {
            const ElementStats& s = r.a.arrays.elemstats[k];
            EXPECT_NEAR(s.ptcorr, c.expected[k - 1], 1e-6) << c.kind << " element " << k;
            // Only the correlation is left in the record.
            EXPECT_EQ(s.count, 0.0f);
            EXPECT_EQ(s.observedscore, 0.0);
            EXPECT_EQ(s.outfit, 0.0f);
            EXPECT_EQ(s.ptcorrexp, 0.0f);
        }
        EXPECT_TRUE(r.a.pointbiserial.sums.count.empty());
        EXPECT_TRUE(r.host.shows("Computing point-biserial correlation: counts and scores ..."));
        EXPECT_TRUE(r.host.shows("Calculating point-biserial correlations"));
        EXPECT_EQ(r.a.arrays.pointbiserialfacets, (std::vector<std::int32_t>{0, -1, -1}));
    }
}

TEST(PointBiserial, ThePassesShowTheirLinesAndBarsOnThePassControl) {
    // The six observations of kThreeByTwo and a bar of 12 marks: each pass
    // draws ">", twelve "=" and "<" ending the line; with "I" item 1 comes
    // to .8660254 as above.
    const auto threebytwo = [](StoreRun& run) {
        test::statmodel(run, {3, 2}, {1, 2}, 2);
        run.a.settings.ptbiserial = PointCorrelation::include;
        test::storestats(run, kThreeByTwo);
    };
    StoreRun r;
    threebytwo(r);
    r.a.settings.progresswidth = 12;
    RunStore store(r.a);
    test::RecordingPass control;
    const PassTables t = passtables(r.a);
    const PointBiserialPass pass{store, r.a.arrays, r.a.settings, r.a.pointbiserial, t, control};
    pointbiserialcountpass(pass);
    std::string outputline;
    pointbiserialcorrelationpass(pass, outputline);
    EXPECT_TRUE(control.failures.empty());
    EXPECT_EQ(outputline, "Calculating point-biserial correlations");
    EXPECT_EQ(control.shown, (std::vector<std::string>{"Computing point-biserial correlation: counts and scores ...",
                                                       "Calculating point-biserial correlations"}));
    const std::string bar = ">============<\n";
    EXPECT_EQ(control.marks, bar + bar);
    EXPECT_NEAR(r.a.arrays.elemstats[4].ptcorr, 0.8660254f, 1e-6);

    // An error left pending when the correlation pass starts: no correlations.
    StoreRun e;
    threebytwo(e);
    RunStore pending(e.a);
    test::RecordingPass failed;
    const PassTables u = passtables(e.a);
    const PointBiserialPass both{pending, e.a.arrays, e.a.settings, e.a.pointbiserial, u, failed};
    pointbiserialcountpass(both);
    failed.errorpending = true;
    pointbiserialcorrelationpass(both, outputline);
    EXPECT_EQ(e.a.arrays.elemstats[4].ptcorr, 0.0f);
    EXPECT_FALSE(e.a.pointbiserial.sums.count.empty());  // the sums are not finished
}

TEST(PointBiserial, APartnerSeenOnlyInTheCurrentObservationIsSkippedWhenExcluding) {
    // Person 1 scores 2, 0, 2 on items 4, 5, 6; item 6 has no other observation.
    // "Y": item averages without person 1 are .5 and 1.5, item 6 has none:
    // pairs (2, .5), (0, 1.5) give -1. "I": averages 1, 1, 2 with scores
    // 2, 0, 2 give r = (2/9) / (4/9) = .5.
    const std::vector<StatObs> data = {
        {{1, 4}, 0, 1, 2}, {{1, 5}, 0, 1, 0}, {{1, 6}, 0, 1, 2}, {{2, 4}, 0, 1, 0},
        {{2, 5}, 0, 1, 2}, {{3, 4}, 0, 1, 1}, {{3, 5}, 0, 1, 1},
    };
    const std::map<std::string, float> expected = {{"Y", -1.0f}, {"I", 0.5f}};
    for (const auto& [kind, r1] : expected) {
        StoreRun r;
        test::statmodel(r, {3, 3}, {1, 2}, 2);
        r.a.settings.ptbiserial = choiceof<PointCorrelation>(kind);
        test::storestats(r, data);
        bothpasses(r);
        EXPECT_NEAR(r.a.arrays.elemstats[1].ptcorr, r1, 1e-6) << kind;
    }
}

TEST(PointBiserial, AveragesThatNeverVaryGiveZero) {
    // Every item average and every person average is exactly a third, which
    // single precision cannot hold: the averages never vary, so every
    // correlation is 0, never a rounding residue or NaN. (A score that never
    // varies, person 1 of the first test, gives 0 the same way.)
    //        I4 I5 I6
    //   P1    1  0  0
    //   P2    0  1  0
    //   P3    0  0  1
    std::vector<StatObs> data;
    for (std::int32_t p = 1; p <= 3; ++p)
        for (std::int32_t i = 4; i <= 6; ++i) data.push_back({{p, i}, 0, 1, static_cast<std::int16_t>(p + 3 == i)});
    StoreRun r;
    test::statmodel(r, {3, 3}, {1, 2}, 2);
    r.a.settings.ptbiserial = PointCorrelation::include;
    test::storestats(r, data);
    bothpasses(r);
    for (std::size_t k = 1; k <= 6; ++k) EXPECT_EQ(r.a.arrays.elemstats[k].ptcorr, 0.0f) << "element " << k;
}

TEST(PointBiserial, NoFacetWithTwoObservedElementsLeavesTheCorrelationsAlone) {
    StoreRun r;
    test::statmodel(r, {1, 2}, {1, 2}, 2);
    r.a.settings.ptbiserial = PointCorrelation::exclude;
    r.a.arrays.elemstats[1].ptcorr = 0.25f;
    r.a.arrays.elemstats[2].ptcorr = 0.5f;
    test::storestats(r, {{{1, 2}, 0, 1, 2}, {{1, 2}, 0, 1, 1}});
    bothpasses(r);
    EXPECT_EQ(r.a.arrays.elemstats[1].ptcorr, 0.25f);
    EXPECT_EQ(r.a.arrays.elemstats[2].ptcorr, 0.5f);
    EXPECT_EQ(r.a.store.obscurrent, 0);  // no correlation pass was made
    EXPECT_EQ(r.a.arrays.pointbiserialfacets, (std::vector<std::int32_t>{0, 0, 0}));
}

TEST(PointBiserial, CountingPassScoresWeightsAndMinusTerms) {
    // Person 1 at position 1, items 2-4 at positions 2 and 3. Statement 1
    // (weight 2) and statements 2 (binomial trials) and 3 (Poisson counts)
    // mark position 3 "-"; scale 0 has top category 4.
    struct Case {
        StatObs obs;
        std::int16_t reversed;
        float itemweight;  // of item 2
        float count1, count4;
        double score1, score4;
    };
    const Case cases[] = {
        {{{1, 2, 4}, 0, 1, 3}, -1, 1, 1, 1, 3, 3},   {{{1, 2, 4}, 1, 1, 3}, -1, 1, 2, 2, 6, 2},  // "-": (4 - 3) x 2
        {{{1, 2, 4}, 1, 1, 3}, 0, 1, 2, 0, 6, 0},                                                // Reversed=No: nothing
        {{{1, 2, 4}, 2, 1, 1}, -1, 1, 1, 1, 1, 0},                                               // binomial: 1 - 1
        {{{1, 2, 4}, 3, 1, 5}, -1, 1, 1, 1, 5, 250},                                             // Poisson: 255 - 5
        {{{1, 2, 4}, 0, 0, 3}, -1, 1, 0, 0, 0, 0},                                               // weight 0: skipped
        {{{1, 2, 4}, 0, -1, 3}, -1, 1, 0, 0, 0, 0},  // negative weight: skipped
        {{{1, 2, 4}, 0, 1, 3}, -1, 2, 2, 2, 6, 6},   // an element weight multiplies
    };
    for (const Case& c : cases) {
        StoreRun r;
        test::statmodel(r, {1, 3}, {1, 2, 2}, 4);
        ModelArrays& m = r.a.arrays;
        m.instancemodel = {0, 1, 2, 3};
        m.instancescale = {0, 0, 0, 0};
        m.modelweight = {1, 2, 1, 1};
        m.modeltype = {ScaleKind::ratingscale, ScaleKind::ratingscale, ScaleKind::binomialtrials,
                       ScaleKind::poissoncounts};
        m.elemstats[2].weight = c.itemweight;
        r.a.settings.reversedsum = c.reversed;
        test::storestats(r, {c.obs});
        const std::vector<std::int32_t> statementsignrow = {0, 1, 1, 1};
        const std::vector<std::int16_t> signrows = {0, 0, 0, 0, /* row 1 */ 0, 0, 0, -1};
        PassTables t = passtables(r.a);
        t.statementsignrow = statementsignrow;
        t.signrows = signrows;
        t.signstride = 4;
        RunStore store(r.a);
        RunPassControl control(r.a);
        ASSERT_TRUE(countpointbiserial(store, r.a.arrays, r.a.settings, r.a.pointbiserial.sums, t, control));
        ASSERT_FALSE(r.stopped());
        const PointBiserialSums& s = r.a.pointbiserial.sums;
        EXPECT_FLOAT_EQ(s.count[1], c.count1) << c.obs.model << " " << c.obs.weight;
        EXPECT_FLOAT_EQ(s.count[4], c.count4) << c.obs.model << " " << c.obs.weight;
        EXPECT_DOUBLE_EQ(s.scoretotal[1], c.score1);
        EXPECT_DOUBLE_EQ(s.scoretotal[4], c.score4);
    }
}

TEST(PointBiserial, PairsOfOneObservation) {
    // Person 1, items 4-5 at positions 2-4. Every element has count 3 and
    // score total 3 (average 1); the datum is 2 on a scale of top 2.
    struct Case {
        std::vector<std::int32_t> elements;
        std::int32_t signrow;
        std::int16_t reversed;
        float count5;
        std::int32_t itemflag;
        std::vector<float> pairweight, sx;  // elements 1, 4, 5
    };
    const Case cases[] = {
        {{1, 4, 5, 0}, 0, -1, 3, -1, {2, 2, 2}, {4, 4, 4}},
        {{1, 4, 5, 0}, 1, -1, 3, -1, {2, 2, 2}, {4, 4, 0}},  // item 5 at "-": 2 - 2
        {{1, 4, 5, 0}, 1, 0, 3, -1, {2, 2, 0}, {4, 4, 0}},   // Reversed=No: item 5 gets nothing
        {{1, 4, 4, 0}, 0, -1, 3, -1, {0, 0, 0}, {0, 0, 0}},  // item 4 twice: at neither
        {{1, 4, 4, 4}, 0, -1, 3, -1, {1, 1, 0}, {2, 2, 0}},  // a third time it stands
        {{1, 4, 5, 0}, 0, -1, 0, -1, {1, 1, 0}, {2, 2, 0}},  // item 5 never counted
        {{1, 4, 5, 0}, 0, -1, 3, 0, {0, 0, 0}, {0, 0, 0}},   // items' facet not selected
    };
    for (const Case& c : cases) {
        StoreRun r;
        test::statmodel(r, {3, 2}, {1, 2, 2, 2}, 2);
        ModelArrays& m = r.a.arrays;
        r.a.settings.ptbiserial = PointCorrelation::include;
        r.a.settings.reversedsum = c.reversed;
        m.pointbiserialfacets = {0, -1, c.itemflag};
        PointBiserialSums& s = r.a.pointbiserial.sums;
        s.size(6);
        for (std::size_t k = 1; k <= 5; ++k) {
            s.count[k] = 3;
            s.scoretotal[k] = 3;
        }
        s.count[5] = c.count5;
        for (std::size_t p = 1; p <= 4; ++p) m.currentelements[p] = c.elements[p - 1];
        const std::vector<std::int16_t> signrows = {0, 0, 0, 0, 0, /* row 1 */ 0, 0, 0, -1, 0};
        PassTables t = passtables(r.a);
        t.signrows = signrows;
        t.signstride = 5;
        RunFailures failures(r.a);
        accumulatepointbiserial(r.a.pointbiserial, r.a.arrays, r.a.settings, t, failures, 1.0f, 2, 2, c.signrow);
        ASSERT_FALSE(r.stopped());
        const std::size_t at[] = {1, 4, 5};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(s.pairweight[at[i]], c.pairweight[i]) << "element " << at[i];
            EXPECT_FLOAT_EQ(s.sx[at[i]], c.sx[i]) << "element " << at[i];
        }
    }
}

TEST(PointBiserial, CorrelationOfTheSums) {
    struct Case {
        float w, sx, sxx, sy;
        double syy, sxy;
        float r;
    };
    const Case cases[] = {
        {2, 1, 1, 2.5f, 3.25, 1, -1},     // two pairs, opposite
        {2, 1, 1, 1, 1, 1.0000001, 1},    // rounding beyond 1 is held to 1
        {2, 1, 1, 1, 1, -0.0000001, -1},  // and below -1 to -1
        {3, 3, 3, 1, 1, 1, 0},            // scores do not vary
        {0, 0, 0, 0, 0, 0, 0},            // no pairs: no division by zero
    };
    for (const Case& c : cases) {
        const float r = pointbiserialcorrelation(c.w, c.sx, c.sxx, c.sy, c.syy, c.sxy, std::exp(-80.0f));
        EXPECT_FLOAT_EQ(r, c.r);
    }
    // A variance product at or below the smallest positive value gives 0.
    EXPECT_EQ(pointbiserialcorrelation(2, 1, 1, 1, 1, 1.5, 1.5f), 0.0f);
}

TEST(PointBiserial, ScoreMaximumByModelType) {
    std::int16_t r = 7;
    scoremax(ScaleKind::ratingscale, 4, r);
    EXPECT_EQ(r, 4);
    scoremax(ScaleKind::binomialtrials, 9, r);
    EXPECT_EQ(r, 1);
    scoremax(ScaleKind::poissoncounts, 9, r);
    EXPECT_EQ(r, 255);
    scoremax(ScaleKind::missing, 9, r);
    EXPECT_EQ(r, 255);  // any other type keeps the value
}

TEST(PointBiserial, ModelNumbersFromTheStoreAreCheckedBeforeUse) {
    StoreRun r;
    test::statmodel(r, {3, 2}, {1, 2}, 2);
    test::storestats(r, {{{1, 4}, 7, 1, 2}});
    countpass(r);
    EXPECT_TRUE(r.stopped());
    EXPECT_TRUE(r.showed("pbscounts 2 : 9 Subscript out of range"));
}
