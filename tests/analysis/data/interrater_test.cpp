#include "analysis/data/interrater.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "tests/analysis/data/recordingpass.h"
#include "tests/analysis/data/statstest.h"

using namespace kelvor;
using test::StatObs;
using test::StoreRun;

namespace {

// The statistics on the run's store, arrays and settings.
void interraters(StoreRun& r) {
    RunStore store(r.a);
    RunPassControl control(r.a);
    interraterstats(r.a.settings, store, r.a.arrays, passtables(r.a), r.a.interratertotals, control);
}

// Persons 1-2 (facet 1) rated by raters 3-5 (facet 2) on a dichotomy with
// threshold 0. Person 1 stands at ln 3, so P(1) = .75 and two ratings of
// person 1 agree with probability .75^2 + .25^2 = .625; person 2 at 0: .5.
void raters(StoreRun& r, const std::vector<StatObs>& data, std::vector<std::int16_t> interrater = {2}) {
    test::statmodel(r, {2, 3}, {1, 2}, 1);
    ModelArrays& m = r.a.arrays;
    m.elemmeasure[1] = std::log(3.0f);
    for (std::size_t k = 3; k <= 5; ++k) m.elemstats[k].tcount = 1;
    r.a.settings.interrater = interrater;
    // Sized by the run driver before the call.
    r.a.interratertotals.observedpercent.assign(3, 0.0f);
    r.a.interratertotals.expectedpercent.assign(3, 0.0f);
    test::storestats(r, data);
}

void expectpercent(const StoreRun& r, const std::vector<float>& obs, const std::vector<float>& exp) {
    for (std::size_t k = 0; k < obs.size(); ++k) {
        EXPECT_NEAR(r.a.interratertotals.observedpercent[k], obs[k], 1e-4) << "rater " << k;
        EXPECT_NEAR(r.a.interratertotals.expectedpercent[k], exp[k], 1e-4) << "rater " << k;
    }
}

}  // namespace

TEST(InterRater, ObservedAndExpectedPercentagesPerRater) {
    // Person 1: raters 3, 4 give 1, rater 5 gives 0; person 2: rater 3 gives
    // 0, rater 4 gives 1. Opportunities: three for person 1, one for person 2.
    //   rater 3: 3 opportunities, 1 exact (33.3%), expected (.625 x 2 + .5) / 3 = 58.3%
    //   rater 4: the same
    //   rater 5: 2 opportunities, 0 exact, expected .625 x 2 / 2 = 62.5%
    StoreRun r;
    raters(r, {{{1, 3}, 0, 1, 1}, {{2, 3}, 0, 1, 0}, {{1, 4}, 0, 1, 1}, {{1, 5}, 0, 1, 0}, {{2, 4}, 0, 1, 1}});
    interraters(r);
    ASSERT_FALSE(r.stopped());
    EXPECT_EQ(r.a.settings.interrater[0], 2);
    EXPECT_DOUBLE_EQ(r.a.interratertotals.opportunityweight, 4);
    EXPECT_DOUBLE_EQ(r.a.interratertotals.exactagreement, 1);
    EXPECT_NEAR(r.a.interratertotals.expectedagreement, 2.375, 1e-5);
    expectpercent(r, {100.0f / 3, 100.0f / 3, 0}, {175.0f / 3, 175.0f / 3, 62.5f});
    EXPECT_TRUE(r.host.shows("Computing inter-rater agreement for facet 2: press Ctrl+F to exit"));
    EXPECT_TRUE(r.host.shows("Loading up to 5 observations ..."));
    EXPECT_TRUE(r.host.shows("Sorting 5 observations ..."));
    EXPECT_TRUE(r.host.shows("Matching ..."));
}

TEST(InterRater, OpportunitiesOfOneTarget) {
    struct Case {
        std::string what;
        std::vector<StatObs> data;
        double opportunities, exact;
        std::vector<float> obs;
    };
    const Case cases[] = {
        {"three raters, one target: three opportunities, two each",
         {{{1, 3}, 0, 1, 1}, {{1, 4}, 0, 1, 1}, {{1, 5}, 0, 1, 1}},
         3,
         3,
         {100, 100, 100}},
        {"the same rater twice: none", {{{1, 3}, 0, 1, 1}, {{1, 3}, 0, 1, 1}, {{2, 4}, 0, 1, 1}}, 0, 0, {0, 0, 0}},
        {"weights 1 and 3: the pair counts 2", {{{1, 3}, 0, 1, 1}, {{1, 4}, 0, 3, 1}}, 2, 2, {100, 100, 0}},
    };
    for (const Case& c : cases) {
        StoreRun r;
        raters(r, c.data);
        interraters(r);
        ASSERT_FALSE(r.stopped()) << c.what;
        EXPECT_DOUBLE_EQ(r.a.interratertotals.opportunityweight, c.opportunities) << c.what;
        EXPECT_DOUBLE_EQ(r.a.interratertotals.exactagreement, c.exact) << c.what;
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(r.a.interratertotals.observedpercent[k], c.obs[k]) << c.what << k;
    }
}

TEST(InterRater, ExtremeObservationsTakePartByTheirCategories) {
    // Persons 1-2, items 3-4, raters 5-7; agreement on persons only. Item 4
    // has an extreme score, so its observations have status 2 and no
    // probabilities of their own. Person 1 (ln 3): rater 5 on item 3 gives 1
    // (P(1) = .75), raters 6 and 7 on item 4 give 1 and 0.
    //   5-6: q = P(1) = .75, agree    5-7: q = P(0) = .25    6-7: q = 0
    StoreRun r;
    test::statmodel(r, {2, 2, 3}, {1, 2, 3}, 1);
    ModelArrays& m = r.a.arrays;
    m.elemmeasure[1] = std::log(3.0f);
    m.elemstatus[4] = 3;
    for (std::size_t k = 5; k <= 7; ++k) m.elemstats[k].tcount = 1;
    r.a.settings.interrater = {3, 1};
    r.a.interratertotals.observedpercent.assign(3, 0.0f);
    r.a.interratertotals.expectedpercent.assign(3, 0.0f);
    test::storestats(r, {{{1, 3, 5}, 0, 1, 1}, {{1, 4, 6}, 0, 1, 1}, {{1, 4, 7}, 0, 1, 0}});
    interraters(r);
    ASSERT_FALSE(r.stopped());
    EXPECT_DOUBLE_EQ(r.a.interratertotals.opportunityweight, 3);
    EXPECT_DOUBLE_EQ(r.a.interratertotals.exactagreement, 1);
    EXPECT_NEAR(r.a.interratertotals.expectedagreement, 1.0, 1e-6);
    expectpercent(r, {50, 50, 0}, {50, 37.5f, 12.5f});
}

TEST(InterRater, StatisticsThatCannotBeComputed) {
    struct Case {
        std::string what;
        std::vector<std::int16_t> interrater;
        std::vector<StatObs> data;
        int ratedraters;
        std::string warning;  // "" none
    };
    const Case cases[] = {
        {"rater facet without a position",
         {3},
         {{{1, 3}, 0, 1, 1}},
         3,
         "Inter-rater agreement facet 3 is not active in the data: interrater agreement not computed"},
        {"no agreement facet in the data",
         {2, 3},
         {{{1, 3}, 0, 1, 1}},
         3,
         "No active agreement facets: interrater agreement not computed"},
        {"only one rater rated", {2}, {{{1, 3}, 0, 1, 1}}, 1, ""},
        {"nothing to load", {2}, {{{1, 3}, 0, 0, 1}, {{1, 4}, 0, -1, 1}}, 3, "Interrater=0 ; no relevant observations"},
    };
    for (const Case& c : cases) {
        StoreRun r;
        raters(r, c.data, c.interrater);
        for (std::size_t k = 3; k <= 5; ++k)
            r.a.arrays.elemstats[k].tcount = static_cast<int>(k) - 3 < c.ratedraters ? 1.0f : 0.0f;
        interraters(r);
        EXPECT_FALSE(r.stopped()) << c.what;
        EXPECT_EQ(r.a.settings.interrater[0], 0) << c.what;
        int warnings = 0;
        for (const auto& l : r.host.lines)
            if (l.first == ScreenLine::red) ++warnings;
        if (c.warning.empty()) {
            EXPECT_EQ(warnings, 0) << c.what;
        } else {
            EXPECT_TRUE(r.host.shows(c.warning)) << c.what;
        }
    }
}

TEST(InterRater, FastForwardEndsTheLoading) {
    StoreRun r;
    raters(r, {{{1, 3}, 0, 1, 1}, {{1, 4}, 0, 1, 1}});
    r.a.run.fastforward = true;
    interraters(r);
    EXPECT_FALSE(r.host.shows("Sorting 2 observations ..."));
    EXPECT_DOUBLE_EQ(r.a.interratertotals.opportunityweight, 0);
}

TEST(InterRater, EachStageShowsItsLineAndFillsItsBarOnThePassControl) {
    // Five observations, a bar of 10 marks: loading, sorting and matching
    // each draw ">", ten "=" and "<" ending the line, whatever their steps.
    const std::vector<StatObs> data = {
        {{1, 3}, 0, 1, 1}, {{2, 3}, 0, 1, 0}, {{1, 4}, 0, 1, 1}, {{1, 5}, 0, 1, 0}, {{2, 4}, 0, 1, 1}};
    StoreRun r;
    raters(r, data);
    r.a.settings.progresswidth = 10;
    RunStore store(r.a);
    test::RecordingPass control;
    interraterstats(r.a.settings, store, r.a.arrays, passtables(r.a), r.a.interratertotals, control);
    EXPECT_TRUE(control.failures.empty());
    const std::vector<std::string> shown = {"Computing inter-rater agreement for facet 2: press Ctrl+F to exit",
                                            "Loading up to 5 observations ...", "Sorting 5 observations ...",
                                            "Matching ..."};
    EXPECT_EQ(control.shown, shown);
    const std::string bar = ">==========<\n";
    EXPECT_EQ(control.marks, bar + bar + bar);
    EXPECT_DOUBLE_EQ(r.a.interratertotals.opportunityweight, 4);
    EXPECT_FALSE(r.stopped());  // the run itself was never asked

    // A stop at the first key poll (the sort's first step) ends it there.
    StoreRun s;
    raters(s, data);
    RunStore stopped(s.a);
    test::RecordingPass stopping;
    stopping.stopatpoll = 1;
    interraterstats(s.a.settings, stopped, s.a.arrays, passtables(s.a), s.a.interratertotals, stopping);
    EXPECT_EQ(stopping.polled, 1);
    EXPECT_EQ(stopping.shown.size(), 3u);  // no "Matching ..."
    EXPECT_DOUBLE_EQ(s.a.interratertotals.opportunityweight, 0);
}

TEST(InterRater, HeapSortOrdersByTheAgreementPositions) {
    // Rows of three positions; position 2 is the rater (not compared).
    StoreRun r;
    r.a.settings.progresswidth = 59;
    AgreementRows rows;
    rows.width = 3;
    rows.cells = {5, 1, 2, 1, 9, 9, 5, 2, 1, 1, 3, 9, 3, 1, 1, 5, 3, 2, 1, 1, 1};
    const std::vector<std::int16_t> flags = {0, -1, 1, -1};
    std::vector<std::int32_t> order = {0, 1, 2, 3, 4, 5, 6, 7};
    std::int64_t steps = 0;
    agreementsort(7, order, rows, flags, [&steps](std::int64_t done) {
        steps = done;
        return true;
    });
    EXPECT_EQ(steps, 10);  // four sifts to build the heap, six to take it apart
    EXPECT_DOUBLE_EQ(agreementsortsteps(7), 10);
    std::vector<std::vector<std::int32_t>> keys;
    for (std::size_t i = 1; i <= 7; ++i) {
        const std::int32_t* row = rows.row(order[i]);
        keys.push_back({row[0], row[2]});
    }
    const std::vector<std::vector<std::int32_t>> sorted = {{1, 1}, {1, 9}, {1, 9}, {3, 1}, {5, 1}, {5, 2}, {5, 2}};
    EXPECT_EQ(keys, sorted);
    EXPECT_EQ(agreementcompare(1, 3, rows, flags), -1);  // (5, 2) is greater than (5, 1)
    EXPECT_EQ(agreementcompare(3, 1, rows, flags), 0);
    EXPECT_EQ(agreementcompare(1, 6, rows, flags), 0);  // equal at the agreement positions
}

TEST(InterRater, GroupsEndWhereTheAgreementPositionsChange) {
    // Rows (position 2 the rater): observations 1-2 rate (1, 1), 3 rates
    // (1, 2), 4-5 rate (2, 2); listed in a sorted order that is not 1..5.
    AgreementRows rows;
    rows.width = 3;
    rows.cells = {1, 3, 1, 1, 4, 1, 1, 5, 2, 2, 3, 2, 2, 4, 2};
    const std::vector<std::int16_t> flags = {0, -1, 1, -1};
    const std::vector<std::int32_t> order = {0, 2, 1, 3, 5, 4};
    const std::int32_t ends[] = {0, 2, 2, 3, 5, 5};  // per start place 1..5
    for (std::int32_t i = 1; i <= 5; ++i) EXPECT_EQ(ratedgroupend(order, i, rows, flags), ends[i]) << "from " << i;
}

TEST(InterRater, AgreementProbabilityOfAPair) {
    // Status 1 sides carry probabilities up to their top; entries past the
    // top are left over from an earlier scale and must not count.
    const auto measured = [](std::int32_t top, std::vector<float> probs) {
        RaterSide s;
        s.obs.status = 1;
        s.top = top;
        s.probs = std::move(probs);
        return s;
    };
    const auto extreme = [](std::int16_t category) {
        RaterSide s;
        s.obs.status = 2;
        s.obs.category = category;
        s.probs = {0.9f, 0.9f, 0.9f, 0.9f};
        return s;
    };
    struct Case {
        std::string what;
        RaterSide x, y;
        float q;
    };
    const Case cases[] = {
        {"both measured: over the lower top", measured(2, {.2f, .3f, .5f}), measured(1, {.6f, .4f, .9f}), .24f},
        {"first measured, second at 2", measured(2, {.2f, .3f, .5f, .9f}), extreme(2), .5f},
        {"first measured, second past its top", measured(2, {.2f, .3f, .5f, .9f}), extreme(3), 0},
        {"second measured, first at 0", extreme(0), measured(1, {.6f, .4f}), .6f},
        {"neither measured, the same category", extreme(1), extreme(1), 1},
        {"neither measured, different categories", extreme(1), extreme(2), 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(agreementprobability(c.x, c.y), c.q) << c.what;
}

TEST(InterRater, PercentagesOfEachRatersOpportunities) {
    // Rater 1 had no opportunity: its sums stay; rater 3 has no opportunity
    // count at all and stays as well.
    InterRaterStats ir;
    ir.observedpercent = {1, 3, 2, 7};
    ir.expectedpercent = {1.5f, 3, .5f, 7};
    raterpercentages(ir, {2, 0, 4});
    EXPECT_EQ(ir.observedpercent, (std::vector<float>{50, 3, 50, 7}));
    EXPECT_EQ(ir.expectedpercent, (std::vector<float>{75, 3, 12.5f, 7}));
}

TEST(InterRater, APairAddsTheMeanOfItsWeights) {
    // Three raters, no measures: a pair agrees with probability 1 when the
    // categories agree, else 0. Raters 0 and 1 (weights 2 and 1) agree,
    // raters 0 and 2 (weights 2 and 3) do not.
    InterRaterStats ir;
    ir.observedpercent.assign(3, 0.0f);
    ir.expectedpercent.assign(3, 0.0f);
    std::vector<float> opportunities(3, 0.0f);
    RaterSide x, y, z;
    x.obs = AgreementObservation{1, 2.0f, 1, 0.0f, 2};
    y.obs = AgreementObservation{1, 1.0f, 1, 0.0f, 2};
    z.obs = AgreementObservation{1, 3.0f, 0, 0.0f, 2};
    x.rater = 0;
    y.rater = 1;
    z.rater = 2;
    addraterpair(ir, opportunities, x, y);
    addraterpair(ir, opportunities, x, z);
    EXPECT_DOUBLE_EQ(ir.opportunityweight, 4.0);  // 1.5 + 2.5
    EXPECT_DOUBLE_EQ(ir.exactagreement, 1.5);
    EXPECT_DOUBLE_EQ(ir.expectedagreement, 1.5);
    EXPECT_EQ(opportunities, (std::vector<float>{4.0f, 1.5f, 2.5f}));
    EXPECT_EQ(ir.observedpercent, (std::vector<float>{1.5f, 1.5f, 0.0f}));
    EXPECT_EQ(ir.expectedpercent, (std::vector<float>{1.5f, 1.5f, 0.0f}));
    raterpercentages(ir, opportunities);
    EXPECT_FLOAT_EQ(ir.observedpercent[0], 37.5f);  // 1.5 of 4
    EXPECT_FLOAT_EQ(ir.observedpercent[1], 100.0f);
    EXPECT_FLOAT_EQ(ir.observedpercent[2], 0.0f);
}
