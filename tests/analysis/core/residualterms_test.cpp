/*
 * Checks the moments and category sums of single observations against values worked out by hand.
 * Each test builds fresh tables and one observation, then either calls currentprobs and
 * residualterms in that order, the second reading the probabilities the first has stored, or calls
 * categoryexpect, which covers both and adds the fit statistics. Sums gather in the model arrays,
 * the fit sums and the weighted summary, so these must be new for each comparison. The last test
 * takes categoryexpect apart into its steps and demands equal results.
 */
#include "analysis/kernel/residualterms.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "analysis/core/modelkernel.h"
#include "analysis/kernel/catprobs.h"

using namespace kelvor;

namespace {

// Tables for scale 0 (a dichotomy, threshold 0), scale 1 (rating 0..3 with
// thresholds -1, 0, 1) and scale 2 (Poisson counts, top 3).
ModelArrays tables() {
    ModelArrays a;
    // The first entry of a row is not a threshold: for scale 1 the thresholds -1, 0, 1 stand in
    // entries 1 to 3, matching the categories they lead to.
    a.scaleparam = {{1.0f, 0.0f, 0.0f, 0.0f}, {1.0f, -1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 0.0f}};
    a.catstatus.assign(3, std::vector<std::int16_t>(4, 0));
    a.catexpcount.assign(3, std::vector<double>(4, 0.0));
    a.catcumvar.assign(3, std::vector<double>(4, 0.0));
    a.scaleoffset = {0, 0, 0};
    // Needs room beyond the top category, because the Poisson probabilities run on past it.
    a.catprob.assign(306, 0.0f);
    return a;
}

Observation observation(std::int32_t scale, std::int16_t type, std::int16_t top, float b, std::int16_t x) {
    Observation o;
    o.curscale = scale;
    o.scaletype = static_cast<ScaleKind>(type);
    o.topcategory = top;
    o.obsmeasure = b;
    // A weight other than 1 tells weighted sums from unweighted ones in the checks below.
    o.obsweight = 2.0f;
    o.obscategory = x;
    o.obsdatum = x;
    // Status 1 marks a usable observation; the tests set 2 to have it left out of the sums.
    o.obsstatus = 1;
    return o;
}

}  // namespace

TEST(ResidualTerms, DichotomyMoments) {
    ModelArrays a = tables();
    Observation o = observation(0, 0, 1, 1.0f, 1);
    currentprobs(o, a, 80.0f);
    residualterms(o, a, true);
    // p = e / (1 + e) for measure 1 and threshold 0, which gives a variance of .1966, a residual
    // of .2689 and a squared standardized residual of .3679.
    const double p = 0.7310586;
    EXPECT_NEAR(o.modelvariance, p * (1 - p), 1e-6);
    EXPECT_NEAR(o.residual, 1 - p, 1e-6);
    EXPECT_NEAR(o.stdresidualsq, (1 - p) / p, 1e-5);
    EXPECT_NEAR(o.kurtosisratio, 2.0861613, 1e-4);  // (1 - 3p + 3p^2) / (p(1 - p))
    EXPECT_NEAR(a.catexpcount[0][0], 2 * (1 - p), 1e-6);
    EXPECT_NEAR(a.catexpcount[0][1], 2 * p, 1e-6);
}

TEST(ResidualTerms, RatingScaleMomentsAndAccumulators) {
    ModelArrays a = tables();
    Observation o = observation(1, 0, 3, 0.5f, 3);
    currentprobs(o, a, 80.0f);
    residualterms(o, a, true);
    EXPECT_NEAR(o.modelvariance, 0.7337796, 1e-5);
    EXPECT_NEAR(o.kurtosisratio, 2.3866991, 1e-4);
    // The term is the fourth central moment less the squared variance. As the ratio is that moment
    // over the squared variance, this is .7337796^2 * (2.3866991 - 1) = .74664.
    EXPECT_NEAR(o.kurtosisterm, 0.7466440, 1e-4);
    EXPECT_NEAR(o.residual, 3 - 1.8847424, 2e-6);
    EXPECT_NEAR(o.residualsq, std::pow(3 - 1.8847424, 2), 1e-5);
    EXPECT_NEAR(o.stdresidualsq, std::pow(3 - 1.8847424, 2) / 0.7337796, 1e-4);
    // With measure .5 and thresholds -1, 0, 1 the exponents add up to 0, 1.5, 2 and 1.5. Their
    // exponentials 1, 4.4817, 7.3891 and 4.4817 sum to 17.3525, and 1 / 17.3525 = .0576. The mean
    // is .2583 + 2 * .4258 + 3 * .2583 = 1.8847.
    const double p[] = {0.0576288, 0.2582744, 0.4258225, 0.2582744};
    for (int k = 0; k <= 3; ++k) EXPECT_NEAR(a.catexpcount[1][static_cast<std::size_t>(k)], 2 * p[k], 2e-6) << k;
    // C(1 - C) with C = P(X >= k), unweighted.
    EXPECT_NEAR(a.catcumvar[1][3], 0.1915687, 2e-6);
    EXPECT_NEAR(a.catcumvar[1][2], 0.2161084, 2e-6);
    EXPECT_NEAR(a.catcumvar[1][1], 0.0543077, 2e-6);
    EXPECT_EQ(a.catcumvar[1][0], 0.0);
}

TEST(ResidualTerms, NothingIsAddedWithoutTheFlagOrForUnusableObservations) {
    // Each pair lacks one of the two conditions for adding: the flag, or status 1. The
    // observation's own values are worked out in both cases.
    for (auto [flag, status] : {std::pair{false, std::int16_t{1}}, std::pair{true, std::int16_t{2}}}) {
        ModelArrays a = tables();
        Observation o = observation(1, 0, 3, 0.5f, 3);
        o.obsstatus = status;
        currentprobs(o, a, 80.0f);
        residualterms(o, a, flag);
        EXPECT_NEAR(o.modelvariance, 0.7337796, 1e-5);
        for (int k = 0; k <= 3; ++k) {
            EXPECT_EQ(a.catexpcount[1][static_cast<std::size_t>(k)], 0.0);
            EXPECT_EQ(a.catcumvar[1][static_cast<std::size_t>(k)], 0.0);
        }
    }
}

TEST(ResidualTerms, ZeroVarianceIsFloored) {
    ModelArrays a = tables();
    // A measure this far above the thresholds puts all probability on category 3, so E is 3 and
    // the variance 0. Here the variance is left at 0 and only the divisor is floored;
    // categoryexpect raises the variance itself.
    Observation o = observation(1, 0, 3, 200.0f, 2);
    currentprobs(o, a, 80.0f);
    residualterms(o, a, false);
    EXPECT_EQ(o.modelvariance, 0.0f);
    EXPECT_FLOAT_EQ(o.residual, -1.0f);
    EXPECT_NEAR(o.stdresidualsq, 1e9, 1e3);  // y^2 / 10^-9
    EXPECT_TRUE(std::isfinite(o.kurtosisratio));
    EXPECT_GE(o.kurtosisterm, 0.0f);
}

TEST(ResidualTerms, PoissonVarianceCoversEveryComputedCategory) {
    // Poisson(2) over 0..10 has variance 2; counting only 0..3 would leave
    // S2 below E^2 and the variance at 0.
    ModelArrays a = tables();
    // The measure is the logarithm of the mean, so log 2 gives a mean of 2. The datum 1 then has a
    // residual of -1.
    Observation o = observation(2, 2, 3, std::log(2.0f), 1);
    currentprobs(o, a, 80.0f);
    residualterms(o, a, true);
    EXPECT_NEAR(o.modelvariance, 2.0, 2e-3);
    EXPECT_NEAR(o.stdresidualsq, 1.0 / 2.0, 1e-3);
    // The top category counts only its own probability, e^-2 * 2^3 / 3! = .18045, and does not
    // take in the tail above it.
    EXPECT_NEAR(a.catexpcount[2][3], 2 * 0.1804485, 2e-6);
    EXPECT_EQ(a.catcumvar[2][3], 0.0);  // rating scales only
}

TEST(CategoryExpect, StandardizedResidualIsHeldToNine) {
    // P1 = .01 and x = 1: z^2 = .99^2 / .0099 = 99.
    ModelArrays a = tables();
    FitPassSums sums;
    WeightedSummary summary;
    // Has to come before categoryexpect, which indexes these tables. The arguments are the highest
    // scale and the highest category, not how many there are.
    sizecatstats(sums, 2, 3);
    Observation o = observation(0, 0, 1, -std::log(99.0f), 1);
    categoryexpect(o, a, 80.0f, std::exp(-80.0f), sums, summary, false);
    EXPECT_NEAR(o.stdresidualsq, 99.0, 1e-2);
    // The limit applies to the standardized residual alone; its square above keeps the full 99.
    EXPECT_EQ(o.stdresidual, 9.0f);
    // The mirror case: P1 = .99 and x = 0 give z = -9.95, held at -9.
    o = observation(0, 0, 1, std::log(99.0f), 0);
    categoryexpect(o, a, 80.0f, std::exp(-80.0f), sums, summary, false);
    EXPECT_EQ(o.stdresidual, -9.0f);
    o = observation(0, 0, 1, 0.0f, 1);
    categoryexpect(o, a, 80.0f, std::exp(-80.0f), sums, summary, false);
    EXPECT_FLOAT_EQ(o.stdresidual, 1.0f);  // y = .5, W = .25
    EXPECT_EQ(sums.fitsums[0], 0.0);       // no accumulation asked
}

TEST(CategoryExpect, CategoryStatisticsOfARatingScale) {
    ModelArrays a = tables();
    FitPassSums sums;
    WeightedSummary summary;
    sizecatstats(sums, 2, 3);
    Observation o = observation(1, 0, 3, 0.5f, 3);
    categoryexpect(o, a, 80.0f, std::exp(-80.0f), sums, summary, true);
    const double p[] = {0.0576288, 0.2582744, 0.4258225, 0.2582744};
    const double e = 1.8847424, w = 0.7337796;
    for (int k = 0; k <= 3; ++k) {
        const auto& cs = sums.catstats[1][static_cast<std::size_t>(k)];
        // Slot 2 holds each category's expected share of the squared residual, weight * p * (k -
        // E)^2 / W. Over the four categories the shares add up to the weight 2, since the sum of p
        // * (k - E)^2 is W itself.
        EXPECT_NEAR(cs[2], 2 * p[k] * (k - e) * (k - e) / w, 1e-5) << k;
        EXPECT_NEAR(cs[4], 2 * p[k], 2e-6) << k;
        // Slot 3 is a mean and not a sum: with a single observation it is that observation's
        // measure in every category, however small the probability.
        EXPECT_FLOAT_EQ(static_cast<float>(cs[3]), 0.5f) << k;
    }
    // Slots 0, 1 and 5 belong to the category actually observed: mean measure, weighted squared
    // residual and weight. Here z^2 = 1.2438 / .73378 = 1.695, so slot 1 holds 3.390.
    const auto& observed = sums.catstats[1][3];
    const double z2 = (3 - e) * (3 - e) / w;
    EXPECT_NEAR(observed[1], 2 * z2, 1e-4);
    EXPECT_EQ(observed[5], 2.0);
    EXPECT_FLOAT_EQ(static_cast<float>(observed[0]), 0.5f);
    EXPECT_EQ(sums.fitsums[0], 2.0);
    EXPECT_NEAR(sums.fitsums[1], 2 * z2, 1e-4);
    EXPECT_NEAR(o.stdresidual, std::sqrt(z2), 1e-5);
    // The weighted summary took datum, reported category, E, y and z.
    EXPECT_EQ(summary.wtotal, 2.0);
    EXPECT_EQ(summary.weightsnoted, -1);
    EXPECT_EQ(summary.wmeans[0], 3.0);
    EXPECT_NEAR(summary.wmeans[2], e, 2e-6);
}

TEST(CategoryExpect, DichotomousClosedForms) {
    ModelArrays a = tables();
    FitPassSums sums;
    WeightedSummary summary;
    sizecatstats(sums, 2, 3);
    Observation o = observation(0, 0, 1, 1.0f, 0);
    categoryexpect(o, a, 80.0f, std::exp(-80.0f), sums, summary, true);
    const double p = 0.7310586;
    // With two categories the general share shortens: for category 1 it is p * (1 - p)^2 / (p * (1
    // - p)) = 1 - p, and for category 0 it is p, each times the weight 2.
    EXPECT_NEAR(sums.catstats[0][1][2], 2 * (1 - p), 1e-6);
    EXPECT_NEAR(sums.catstats[0][0][2], 2 * p, 1e-6);
    EXPECT_NEAR(sums.catstats[0][0][4], 2 * (1 - p), 1e-6);  // weight of B for category 0
    EXPECT_NEAR(sums.catstats[0][1][4], 2 * p, 1e-6);
    EXPECT_NEAR(sums.catstats[0][0][1], 2 * p / (1 - p), 1e-4);
}

TEST(CategoryExpect, ZeroVarianceUsesTheFloorInTheCategoryDistance) {
    ModelArrays a = tables();
    FitPassSums sums;
    WeightedSummary summary;
    sizecatstats(sums, 2, 3);
    const float minexp = std::exp(-80.0f);
    Observation o = observation(1, 0, 3, 200.0f, 3);
    categoryexpect(o, a, 80.0f, minexp, sums, summary, true);
    // Unlike residualterms alone, this path stores the floor in the variance. The distances (k -
    // E)^2 / W would otherwise divide by zero and spoil the sums of the whole category.
    EXPECT_EQ(o.modelvariance, minexp);
    for (int k = 0; k <= 3; ++k)
        for (double v : sums.catstats[1][static_cast<std::size_t>(k)]) EXPECT_TRUE(std::isfinite(v)) << k;
    EXPECT_EQ(o.stdresidual, 0.0f);
}

TEST(CategoryExpect, ReportedNumberingAndUnusableObservations) {
    ModelArrays a = tables();
    a.scaleoffset[1] = 1;
    FitPassSums sums;
    WeightedSummary summary;
    sizecatstats(sums, 2, 3);
    Observation o = observation(1, 0, 3, 0.5f, 2);
    o.obsdatum = 3;  // reported as 1..4
    o.obsstatus = 2;
    // An unusable observation still gets its reported values: category 2 becomes 3 and the
    // expected score 1.8847 + 1, both moved by the scale's offset.
    categoryexpect(o, a, 80.0f, std::exp(-80.0f), sums, summary, true);
    EXPECT_EQ(o.categoryoffset, 1);
    EXPECT_EQ(o.reportcategory, 3);
    EXPECT_NEAR(o.expectedscore, 2.8847424, 2e-6);
    // Not usable: no category statistics, no summary.
    EXPECT_EQ(sums.fitsums[0], 0.0);
    EXPECT_EQ(sums.catstats[1][2][5], 0.0);
    EXPECT_EQ(summary.wtotal, 0.0);
    EXPECT_EQ(a.catexpcount[1][2], 0.0);
}

// The fit pass computes an observation's terms on a reader thread and adds
// them up later from the leading probabilities alone: every sum and value
// must be the one categoryexpect gives, bit for bit. The places past the
// leading ones are poisoned, so a sum reading them turns to NaN.
TEST(CategoryExpect, TermsComputedApartAddTheSame) {
    struct Case {
        const char* what;
        Observation o;
        std::int16_t offset;
    };
    Observation floored = observation(1, 0, 3, 200.0f, 3);
    Observation second = observation(1, 0, 3, -0.4f, 1);
    second.obsstatus = 2;
    Observation renumbered = observation(1, 0, 3, 0.3f, 2);
    renumbered.obsdatum = 3;
    const Case cases[] = {
        {"dichotomy", observation(0, 0, 1, 1.0f, 0), 0},
        {"rating scale", observation(1, 0, 3, 0.5f, 3), 0},
        {"rating scale renumbered", renumbered, 1},
        {"floored variance", floored, 0},
        {"status 2", second, 0},
        {"Poisson counts", observation(2, 2, 3, 0.8f, 2), 0},
    };
    const float minexp = std::exp(-80.0f);
    for (const Case& c : cases) {
        // Two separate sets of tables, or the second way would add to the sums of the first.
        ModelArrays whole = tables(), apart = tables();
        whole.scaleoffset[1] = apart.scaleoffset[1] = c.offset;
        FitPassSums wholesums, apartsums;
        WeightedSummary wholesummary, apartsummary;
        sizecatstats(wholesums, 2, 3);
        sizecatstats(apartsums, 2, 3);
        Observation one = c.o;
        categoryexpect(one, whole, 80.0f, minexp, wholesums, wholesummary, true);

        Observation two = c.o;
        // The probabilities go to a buffer of the caller's own instead of the shared catprob, so
        // that threads do not overwrite one another.
        std::vector<float> own(apart.catprob.size(), 0.0f);
        const std::size_t lead = categoryterms(two, scalerow(apart, two.curscale), own, 80.0f, minexp, true);
        // Taken before reportedcategory moves the expected score by the scale's offset: the sums
        // work in the categories' own numbering, and in the renumbered case a later reading would
        // be 1 too high.
        const float e = two.expectedscore;
        reportedcategory(two, apart.scaleoffset);
        std::vector<float> leading(own.size(), std::nanf(""));
        std::copy_n(own.begin(), lead, leading.begin());
        CategoryTables t = categorytables(apart);
        categorysums(two, e, leading, leading.size(), t, apartsums);
        // categoryexpect leaves status 2 out of the summary, so the separate steps have to make
        // the same choice here.
        if (two.obsstatus == 1) weightedresponsestats(apartsummary, two.obsvector, two.obsweight);

        SCOPED_TRACE(c.what);
        // Exact comparison on purpose, as a tolerance would hide a changed order of additions. A
        // NaN is not equal to anything, so one poisoned value in a sum fails the test.
        EXPECT_EQ(one.expectedscore, two.expectedscore);
        EXPECT_EQ(one.modelvariance, two.modelvariance);
        EXPECT_EQ(one.stdresidual, two.stdresidual);
        EXPECT_EQ(one.kurtosisratio, two.kurtosisratio);
        EXPECT_EQ(one.reportcategory, two.reportcategory);
        EXPECT_EQ(one.obsvector, two.obsvector);
        EXPECT_EQ(whole.catexpcount, apart.catexpcount);
        EXPECT_EQ(whole.catcumvar, apart.catcumvar);
        EXPECT_EQ(wholesums.catstats, apartsums.catstats);
        EXPECT_EQ(wholesums.fitsums, apartsums.fitsums);
        EXPECT_EQ(wholesummary.wtotal, apartsummary.wtotal);
        EXPECT_EQ(wholesummary.wmeans, apartsummary.wmeans);
        for (std::size_t k = 0; k < lead; ++k) EXPECT_EQ(whole.catprob[k], own[k]) << k;
    }
}
