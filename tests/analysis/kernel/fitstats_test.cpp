/*
 * Checks the numeric routines behind fit reporting: the standardized mean-square, normal and
 * chi-square tail probabilities, and running means with and without weights. Several routines
 * write through their arguments, so the tests look at those variables after the call as well as at
 * results. The running statistics hold their state in a set, a summary or plain variables that the
 * caller keeps between calls. The order of the calls therefore matters, and most expected values
 * there can be worked out by hand from the values fed in.
 */
#include "analysis/kernel/fitstats.h"

#include <cmath>
#include <gtest/gtest.h>

#include "analysis/kernel/runningstats.h"

using namespace kelvor;

namespace {
struct Msq {
    float zstd = -5, meansquare = -5, df = 7;  // markers for "unchanged"
};
// Every call starts with fresh markers, so a result the routine does not write comes back as -5,
// or as 7 for df.
Msq msq(float d, float v, float n, bool whexact) {
    Msq m;
    fitmeansquare(d, v, n, m.zstd, m.meansquare, m.df, std::exp(-80.0f), whexact);
    return m;
}
}  // namespace

TEST(Msqzstd, Cases) {
    struct Case {
        float d, v, n;
        bool whexact;
        float meansquare, zstd, df;
    };
    const float q = 2.0f / 30.0f;
    // The mean-square is n / d, held to 9, and df is 2 d^2 / v: for 10, 4, 8 that is 0.8 and 200 /
    // 4 = 50. The cube-root formula uses q = sqrt(2 / (9 df)), here sqrt(2 / 450) = 2/30. The zstd
    // is held to -9 and 9, but is worked from the ratio before that is held: for 12 with q = 1 it
    // is 12^(1/3) - 1 = 1.289.
    const Case cases[] = {
        {0, 1, 5, true, 1, 0, 7},                      // no information: 1.00 and 0, df kept
        {10, 0, 8, true, 0.8f, 0, 7},                  // no variance: zstd 0, df kept
        {10, 4, 8, false, 0.8f, -1.0752335f, 50},      // (0.8^(1/3) - 1) / q, q = 2/30
        {10, 4, 8, true, 0.8f, -1.0752335f + q, 50},   // WHexact adds q
        {4, 1, 0, false, 0, -9, 32},                   // -1/q = -12, held
        {1, 9, 12, false, 9, 1.2894285f, 0.2222222f},  // ratio 12 unheld in the zstd
        {1, 0.0001f, 12, false, 9, 9, 20000},          // held at both ends
    };
    for (const Case& c : cases) {
        Msq m = msq(c.d, c.v, c.n, c.whexact);
        EXPECT_NEAR(m.meansquare, c.meansquare, 1e-6) << c.d << " " << c.v << " " << c.n;
        EXPECT_NEAR(m.zstd, c.zstd, 2e-6) << c.d << " " << c.v << " " << c.n;
        EXPECT_NEAR(m.df, c.df, c.df * 1e-6) << c.d << " " << c.v << " " << c.n;
    }
}

TEST(Msqzstd, AlwaysFinite) {
    // Squaring 1e30 overflows a float and squaring 1e-30 gives 0, so these values reach infinite
    // and zero terms as well as negative ones.
    const float values[] = {0.0f, 1e-30f, 1.0f, 1e30f, -1.0f};
    for (float d : values)
        for (float v : values)
            for (float n : values) {
                Msq m = msq(d, v, n, true);
                EXPECT_TRUE(std::isfinite(m.zstd) && std::isfinite(m.meansquare) && std::isfinite(m.df))
                    << d << " " << v << " " << n;
            }
}

// Despite its name this is not the error function: it gives the normal probability beyond the
// value on both sides, 1 at 0 and about .05 at 1.96. The calls name the namespace to keep clear of
// the erf that the math header may declare globally.
TEST(Erf, TwoSidedProbabilityOfAStandardizedValue) {
    EXPECT_FLOAT_EQ(kelvor::erf(0.0f), 1.0f);
    EXPECT_NEAR(kelvor::erf(1.96f), 0.0499958, 2e-6);
    EXPECT_NEAR(kelvor::erf(1.0f), 0.3173105, 2e-6);
    EXPECT_EQ(kelvor::erf(-1.96f), kelvor::erf(1.96f));
    EXPECT_EQ(kelvor::erf(-0.3f), kelvor::erf(0.3f));
    EXPECT_NEAR(kelvor::erf(40.0f), 0.0f, 1e-30);
}

TEST(ChiSquareProb, Cases) {
    struct Case {
        double x, f;
        float p, tolerance;
    };
    const Case cases[] = {
        {3.84, 1, 0.0500435f, 2e-6f},  // doubled one-tail normal beyond 1.96
        {7.81, 3, 0.05f, 1e-3f},
        {2, 3, 0.5714242f, 1e-3f},        // x = f - 1: z below 0, P above .5
        {1e6, 2, 4.277995e-32f, 1e-36f},  // |z| > 14.14: d = 10
    };
    for (const Case& c : cases) {
        // The arguments go in by reference and may be reset, so copies are passed; valid ones must
        // come back unchanged.
        double x = c.x, f = c.f;
        EXPECT_NEAR(chisquareprob(x, f), c.p, c.tolerance) << c.x << " " << c.f;
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(f, c.f);
    }
}

TEST(ChiSquareProb, ResetsInvalidArguments) {
    double x = 0, f = 1;
    EXPECT_EQ(chisquareprob(x, f), 1.0f);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(f, 1.0);
    // A negative x is reset to 0, and an f below 1 is reset to 0 further down. Either way the
    // probability is 1 and the other argument is left alone.
    x = -2;
    EXPECT_EQ(chisquareprob(x, f), 1.0f);
    EXPECT_EQ(x, 0.0);
    x = 5;
    f = 0.5;
    EXPECT_EQ(chisquareprob(x, f), 1.0f);
    EXPECT_EQ(f, 0.0);
    EXPECT_EQ(x, 5.0);
}

TEST(RunningStats, WelfordMeansAndSums) {
    StatSet set(4);
    for (double v : {1.0, 2.0, 3.0, 4.0}) {
        // A set made with 4 has five values, 0 to 4. The sums are squared deviations from the
        // mean: for 1 to 4 they are 2.25 + 0.25 + 0.25 + 2.25 = 5, and doubled values give four
        // times that, 20.
        set.values = {v, 2 * v, 0, 0, -v};
        runningfivestats(set);
    }
    EXPECT_EQ(set.count, 4.0);
    EXPECT_DOUBLE_EQ(set.means[0], 2.5);
    EXPECT_DOUBLE_EQ(set.sums[0], 5.0);
    EXPECT_DOUBLE_EQ(set.sums[1], 20.0);
    EXPECT_DOUBLE_EQ(set.means[4], -2.5);

    // Only values 0..k move.
    StatSet part(2);
    part.values = {6, 6, 6};
    runningstats(part, 1);
    EXPECT_EQ(part.means[1], 6.0);
    EXPECT_EQ(part.means[2], 0.0);
    // A k past the set is held to it.
    runningstats(part, 40);
    // The count is shared by the whole set and is 2 by now, so a value that joins late moves only
    // half way: 0 + 6 / 2 = 3.
    EXPECT_EQ(part.means[2], 3.0);
}

TEST(RunningStats, ThirteenValuesKeepTheMeanSquareOfValueOne) {
    StatSet set(12);
    float squaremean = 0;
    for (double v : {2.0, 4.0}) {
        set.values[1] = v;
        runningmeasurestats(set, squaremean);
    }
    // The mean of the squares is (4 + 16) / 2 = 10, kept by the caller beside the set.
    EXPECT_FLOAT_EQ(squaremean, 10.0f);
    EXPECT_EQ(set.means[1], 3.0);
    EXPECT_EQ(set.count, 2.0);
}

TEST(WeightedStats, WeightedSummaryOfFiveValues) {
    WeightedSummary s;
    weightedresponsestats(s, {1, 1, 1, 1, 1}, 1.0f);
    // The flag stays 0 while the weights are 1 and turns to -1 at the first other weight, a weight
    // of 0 included.
    EXPECT_EQ(s.weightsnoted, 0);
    weightedresponsestats(s, {5, 5, 5, 5, 5}, 3.0f);
    EXPECT_EQ(s.weightsnoted, -1);
    EXPECT_EQ(s.wtotal, 4.0);
    // The weighted mean is (1 x 1 + 3 x 5) / 4 = 4.
    EXPECT_DOUBLE_EQ(s.wmeans[2], 4.0);
    EXPECT_DOUBLE_EQ(s.wsums[2], 12.0);  // 1 x 3^2 + 3 x 1^2

    WeightedSummary z;
    weightedresponsestats(z, {9, 9, 9, 9, 9}, 0.0f);
    EXPECT_EQ(z.weightsnoted, -1);
    EXPECT_EQ(z.wtotal, 0.0);
    EXPECT_EQ(z.wmeans[0], 0.0);
}

TEST(WeightedMean, FirstWeightZeroLeavesTheTotalAtZero) {
    double total = 0, mean = 0;
    // While the total so far is 0 the new value simply becomes the mean, even with no weight.
    weightedmean(5, 0, total, mean);
    EXPECT_EQ(total, 0.0);
    EXPECT_EQ(mean, 5.0);
    weightedmean(7, 2, total, mean);  // replaces it again
    EXPECT_EQ(total, 2.0);
    EXPECT_EQ(mean, 7.0);
    // Now the total is not 0 and the mean is weighted: (2 x 7 + 1 x 1) / 3 = 5.
    weightedmean(1, 1, total, mean);
    EXPECT_EQ(total, 3.0);
    EXPECT_DOUBLE_EQ(mean, 5.0);
    weightedmean(9, -3, total, mean);  // back to 0: no division by it
    EXPECT_EQ(total, 0.0);
    EXPECT_DOUBLE_EQ(mean, 5.0);
}
