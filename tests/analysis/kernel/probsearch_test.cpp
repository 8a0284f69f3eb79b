#include "analysis/kernel/probsearch.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace kelvor;

namespace {
struct Scale {
    std::vector<float> param;
    std::vector<std::int16_t> status;
    std::vector<float> prob = std::vector<float>(306, 0.0f);
    explicit Scale(std::vector<float> p) : param(std::move(p)), status(param.size(), 0) {}
    ScaleRow row() const { return {param, status}; }
};
}  // namespace

TEST(ScoreMeasure, FindsTheMeasureOfAnExpectedScore) {
    Scale s({1.0f, 0.0f});
    float score = 0.25f, probability = -1;
    scoremeasure(s.row(), ScaleKind::ratingscale, 1, score, probability, 80.0f, s.prob);
    // The search stops within .01 of the score: at a slope of p(1 - p) that
    // is about .05 logits.
    EXPECT_NEAR(score, std::log(0.25 / 0.75), 0.06);
    // Category 0 (0.25 rounds to 0) at the last evaluation, where E was
    // within .01 of .25.
    EXPECT_NEAR(probability, 0.75, 0.011);
}

TEST(ScoreMeasure, ZeroScoreWalksDownUntilTheExpectedScoreIsTiny) {
    Scale s({1.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    float score = 0.0f, probability = -1;
    scoremeasure(s.row(), ScaleKind::ratingscale, 4, score, probability, 80.0f, s.prob);
    ASSERT_TRUE(std::isfinite(score));
    EXPECT_LT(score, -4.0f);
    EXPECT_GT(score, -100.0f);  // one logit per step at most, 100 steps
    std::vector<float> p(306);
    EXPECT_LE(catprobs(s.row(), ScaleKind::ratingscale, 4, score, 80.0f, p), 0.0101f);
    EXPECT_GT(probability, 0.99f);
}

TEST(ScoreMeasure, CategoriesOutsideTheVectorHaveNoProbability) {
    Scale s({1.0f, 0.0f});
    for (float target : {400.0f, -3.0f}) {
        float score = target, probability = -1;
        scoremeasure(s.row(), ScaleKind::ratingscale, 1, score, probability, 80.0f, s.prob);
        EXPECT_EQ(probability, 0.0f) << target;
        EXPECT_TRUE(std::isfinite(score)) << target;
    }
}

TEST(CumProbMeasure, MeasureOfACumulativeProbability) {
    // Categories 0..2, thresholds -1 and 1: P(X <= 0) = .5 where
    // e^(2B) + e^(B+1) = 1, and P(X <= 1) = .5 at the mirror point.
    Scale s({1.0f, -1.0f, 1.0f});
    float level = 0.0f;
    cumprobmeasure(s.row(), ScaleKind::ratingscale, 2, level, 0.5f, 80.0f, s.prob);
    // Within .01 of the probability, about .02 logits here.
    EXPECT_NEAR(level, -1.1140015, 0.02);
    level = 0.5f;  // halves away from zero: category 1
    cumprobmeasure(s.row(), ScaleKind::ratingscale, 2, level, 0.5f, 80.0f, s.prob);
    EXPECT_NEAR(level, 1.1140015, 0.02);
}

TEST(CumProbMeasure, CategoryAboveTheTopCountsAsCertain) {
    // P(X <= 7) is 1 on a 0..2 scale whatever the stale entries above 2 hold.
    Scale s({1.0f, -1.0f, 1.0f});
    std::fill(s.prob.begin(), s.prob.end(), 5.0f);
    float level = 7.0f;
    cumprobmeasure(s.row(), ScaleKind::ratingscale, 2, level, 0.5f, 80.0f, s.prob);
    EXPECT_TRUE(std::isfinite(level));
    EXPECT_NEAR(level, 50.0f, 1.0f);  // 100 steps of half a logit, never reached
}

TEST(Rounding, HalvesToEvenAndAwayFromZero) {
    struct Case {
        float x;
        int even, away;
    };
    const Case cases[] = {{0.5f, 0, 1}, {1.5f, 2, 2}, {2.5f, 2, 3}, {-0.5f, 0, -1}, {-1.5f, -2, -2}, {2.4f, 2, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(roundhalfeven(c.x), c.even) << c.x;
        EXPECT_EQ(roundhalfaway(c.x), c.away) << c.x;
    }
    EXPECT_EQ(roundhalfeven(1e20f), 32767);
    EXPECT_EQ(roundhalfaway(std::nanf("")), -1);
}
