#include "analysis/kernel/stallwatch.h"

#include <gtest/gtest.h>

using kelvor::StallWatch;

// Iterations counted until the watch calls them stalled (0: never within `n`).
static int stalledafter(int n, double (*residual)(int), double (*change)(int)) {
    StallWatch w;
    for (int i = 1; i <= n; ++i)
        if (w.stalled(residual(i), change(i))) return i;
    return 0;
}

TEST(StallWatch, EndsWhenTheLargestScoreResidualMakesNoProgress) {
    // Swinging changes of about a logit at a fixed residual: stalled after the
    // first iteration plus the limit.
    EXPECT_EQ(stalledafter(
                  1000, [](int) { return -2.0; }, [](int i) { return i % 2 ? 1.0 : -1.0; }),
              1 + StallWatch::kStallLimit);
    // A slowly shrinking residual keeps it going however small the changes.
    EXPECT_EQ(stalledafter(
                  1000, [](int i) { return 10.0 / i; }, [](int) { return 1e-6; }),
              0);
    // Ever smaller logit changes never keep it going on their own: with a
    // stuck residual, or one that drifts down by ever tinier amounts, it
    // ends after the limit.
    EXPECT_EQ(stalledafter(
                  1000, [](int) { return 5.0; }, [](int i) { return -1.0 / i; }),
              1 + StallWatch::kStallLimit);
    EXPECT_EQ(stalledafter(
                  1000, [](int i) { return 2.0 - 1e-5 * i; }, [](int i) { return 1.0 / (i * i); }),
              1 + StallWatch::kStallLimit);
    // Improvement that stops after iteration 50.
    EXPECT_EQ(stalledafter(
                  1000, [](int i) { return i < 50 ? 1.0 / i : 1.0; }, [](int) { return 0.5; }),
              49 + StallWatch::kStallLimit);
    // A residual that swings, never 1% below its best, ends it too.
    EXPECT_EQ(stalledafter(
                  1000, [](int i) { return i % 2 ? 3.0 : 2.995; }, [](int) { return 0.1; }),
              1 + StallWatch::kStallLimit);
}
