#include "analysis/kernel/catprobs.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

#include "analysis/core/modelkernel.h"
#include "analysis/kernel/exponentlimit.h"

using namespace kelvor;

namespace {

// One scale: discrimination a, thresholds F1..Fm, statuses (0 unless given),
// and a probability vector of the analysis size (0..305), pre-filled with a
// marker so that untouched entries show.
struct OneScale {
    std::vector<float> param;
    std::vector<std::int16_t> status;
    std::vector<float> prob = std::vector<float>(306, -7.0f);

    OneScale(float a, std::vector<float> thresholds) : param{a} {
        param.insert(param.end(), thresholds.begin(), thresholds.end());
        status.assign(param.size(), 0);
    }
    ScaleRow row() const { return {param, status}; }
    float run(std::int16_t type, std::int16_t top, float b, float hardware = 80.0f) {
        return catprobs(row(), static_cast<ScaleKind>(type), top, b, hardware, prob);
    }
    double sum(int last) const { return std::accumulate(prob.begin(), prob.begin() + last + 1, 0.0); }
    bool allfinite(int last) const {
        for (int k = 0; k <= last; ++k)
            if (!std::isfinite(prob[static_cast<std::size_t>(k)])) return false;
        return true;
    }
};

}  // namespace

TEST(Catprobs, TopOneIsADichotomyForEveryModelType) {
    for (std::int16_t type : {0, 1, 2}) {
        OneScale s(0.5f, {0.5f});  // the discrimination plays no part here
        const float e = s.run(type, 1, 1.5f);
        EXPECT_NEAR(s.prob[1], 0.7310586, 1e-6) << type;
        EXPECT_EQ(s.prob[0], 1.0f - s.prob[1]) << type;
        EXPECT_EQ(e, s.prob[1]) << type;
        EXPECT_EQ(s.prob[2], -7.0f) << "only categories 0 and 1 are written";
    }
}

TEST(Catprobs, RatingScaleProbabilitiesAndExpectedScore) {
    OneScale s(1.0f, {-1.0f, 0.0f, 1.0f});
    const float e = s.run(0, 3, 0.5f);
    const double expected[] = {0.0576288, 0.2582744, 0.4258225, 0.2582744};
    for (int k = 0; k <= 3; ++k) EXPECT_NEAR(s.prob[static_cast<std::size_t>(k)], expected[k], 1e-6) << k;
    EXPECT_NEAR(e, 1.8847424, 2e-6);
    EXPECT_EQ(s.prob[4], -7.0f);
}

TEST(Catprobs, UnobservedMiddleCategoryKeepsItsNumber) {
    OneScale s(1.0f, {-1.0f, 9.0f, 0.2f});
    s.status[2] = -3;  // its threshold (9) must play no part
    const float b = 0.5f;
    const float e = s.run(0, 3, b);
    EXPECT_EQ(s.prob[2], 0.0f);
    // The step into category 2 still adds the measure: P3 / P1 = e^(2B - F3).
    EXPECT_NEAR(s.prob[3] / s.prob[1], std::exp(2 * b - 0.2), 1e-5);
    EXPECT_NEAR(s.prob[0], 0.0647003, 1e-6);
    EXPECT_NEAR(s.prob[3], 0.6453329, 1e-6);
    EXPECT_NEAR(s.sum(3), 1.0, 1e-6);
    EXPECT_NEAR(e, s.prob[1] + 3 * s.prob[3], 1e-6);
}

TEST(Catprobs, ExtremeMeasuresStayFinite) {
    struct Case {
        float measure, hardware;
        int top;  // the category that takes all the probability
    };
    // Hardware= 200 is held to 88, where e^H still fits in a single.
    const Case cases[] = {{200.0f, 80.0f, 3}, {-200.0f, 80.0f, 0}, {200.0f, 200.0f, 3}, {1e30f, 80.0f, 3}};
    for (const Case& c : cases) {
        OneScale s(1.0f, {-1.0f, 0.0f, 1.0f});
        const float e = s.run(0, 3, c.measure, c.hardware);
        ASSERT_TRUE(s.allfinite(3)) << c.measure << " " << c.hardware;
        EXPECT_FLOAT_EQ(s.prob[static_cast<std::size_t>(c.top)], 1.0f) << c.measure;
        EXPECT_FLOAT_EQ(e, static_cast<float>(c.top)) << c.measure;
    }
    OneScale s(1.0f, {0.0f});
    EXPECT_FLOAT_EQ(s.run(0, 1, 200.0f), 1.0f);
    // The exponent is held to H: P1 = 1 / (1 + e^80), tiny but not 0.
    EXPECT_NEAR(s.run(0, 1, -200.0f), 1.8048514e-35, 1e-40);
    EXPECT_EQ(s.prob[0], 1.0f);
    EXPECT_TRUE(s.allfinite(1));
}

TEST(Catprobs, EqualTopTermsAtTheHardwareLimitDoNotOverflow) {
    // Every log-numerator is 0, so all five terms are e^88: their sum is past
    // the single-precision range, yet each category still gets 1/5.
    OneScale s(1.0f, {2.0f, 2.0f, 2.0f, 2.0f});
    const float e = s.run(0, 4, 2.0f, 88.0f);
    for (int k = 0; k <= 4; ++k) EXPECT_NEAR(s.prob[static_cast<std::size_t>(k)], 0.2, 1e-5) << k;
    EXPECT_NEAR(e, 2.0, 1e-4);
}

TEST(Catprobs, PoissonCountsExtendTheCategories) {
    OneScale s(1.0f, {});
    const float e = s.run(2, 3, std::log(2.0f));
    EXPECT_NE(s.prob[10], -7.0f);
    EXPECT_EQ(s.prob[11], -7.0f);
    EXPECT_NEAR(s.sum(10), 1.0, 1e-6);
    // Poisson(2) cut at 10: P_k = e^-2 2^k / k! almost exactly.
    EXPECT_NEAR(s.prob[0], 0.1353364, 1e-6);
    EXPECT_NEAR(s.prob[3], 0.1804485, 1e-6);
    EXPECT_FLOAT_EQ(e, 2.0f);  // the closed form e^B

    EXPECT_EQ(catprobslast(ScaleKind::poissoncounts, 3, 305), 10);
    EXPECT_EQ(catprobslast(ScaleKind::poissoncounts, 5, 305), 10);
    EXPECT_EQ(catprobslast(ScaleKind::poissoncounts, 200, 305), 305);
    EXPECT_EQ(catprobslast(ScaleKind::ratingscale, 200, 305), 200);
    EXPECT_EQ(catprobslast(ScaleKind::binomialtrials, 1, 305), 1);

    OneScale big(1.0f, {});
    big.run(2, 200, 3.0f);
    EXPECT_NE(big.prob[305], -7.0f);
    EXPECT_TRUE(big.allfinite(305));
    EXPECT_NEAR(big.sum(305), 1.0, 1e-5);
}

TEST(Catprobs, ClosedFormExpectedScoreOnlyForDiscriminationOne) {
    // Poisson with B = ln 8: the closed form gives 8, while the categories
    // 0..10 alone would give about 7.03.
    OneScale p(1.0f, {});
    EXPECT_FLOAT_EQ(p.run(2, 3, std::log(8.0f)), 8.0f);
    EXPECT_FLOAT_EQ(p.run(2, 3, 100.0f), 255.0f);  // capped

    OneScale b(1.0f, {});
    EXPECT_NEAR(b.run(1, 4, 0.3f), 2.2977701, 2e-6);
    const double binomial[] = {0.0327969, 0.1770848, 0.3585592, 0.3226695, 0.1088896};
    for (int k = 0; k <= 4; ++k) EXPECT_NEAR(b.prob[static_cast<std::size_t>(k)], binomial[k], 1e-6) << k;

    // Discrimination 0.5: P_k proportional to e^(kB) C(4,k)^0.5, and the
    // expected score is the sum.
    OneScale half(0.5f, {});
    const float e = half.run(1, 4, 0.3f);
    EXPECT_NEAR(half.prob[3], 0.2999095, 1e-6);
    EXPECT_NEAR(e, 2.4182171, 2e-6);
}

TEST(Catprobs, CurrentProbsUsesTheObservationAndTheTables) {
    ModelArrays a;
    a.scaleparam = {{1.0f, 0.0f}, {1.0f, -1.0f, 0.0f, 1.0f}};
    a.catstatus = {{0, 0}, {0, 0, 0, 0}};
    a.catprob.assign(306, 0.0f);
    Observation obs;
    obs.curscale = 1;
    obs.scaletype = ScaleKind::ratingscale;
    obs.topcategory = 3;
    obs.obsmeasure = 0.5f;
    currentprobs(obs, a, 80.0f);
    EXPECT_NEAR(obs.expectedscore, 1.8847424, 2e-6);
    EXPECT_NEAR(a.catprob[2], 0.4258225, 1e-6);

    // A scale outside the tables reads as discrimination 1, thresholds 0.
    obs.curscale = 9;
    obs.topcategory = 1;
    obs.obsmeasure = 0.0f;
    currentprobs(obs, a, 80.0f);
    EXPECT_FLOAT_EQ(obs.expectedscore, 0.5f);
}

TEST(Catprobs, ScoreMomentsOfTheLogNumerator) {
    OneScale s(1.0f, {-1.0f, 0.0f, 1.0f});
    s.run(0, 3, 0.5f);
    ScoreMoments m = scoremoments(s.row(), ScaleKind::ratingscale, 3, 0.5f, 2, s.prob);
    EXPECT_NEAR(m.sum1, 1.6264680, 2e-6);
    EXPECT_NEAR(m.sum2, 2.8655245, 4e-6);
    EXPECT_FLOAT_EQ(m.psiat, 2.0f);  // psi_2 = 2B - F1 - F2

    OneScale d(1.0f, {0.5f});
    d.run(0, 1, 1.5f);
    m = scoremoments(d.row(), ScaleKind::ratingscale, 1, 1.5f, 1, d.prob);
    EXPECT_FLOAT_EQ(m.psiat, 1.0f);
    EXPECT_NEAR(m.sum1, 0.7310586, 1e-6);
    EXPECT_NEAR(m.sum2, 0.7310586, 1e-6);
    EXPECT_EQ(scoremoments(d.row(), ScaleKind::ratingscale, 1, 1.5f, 0, d.prob).psiat, 0.0f);
}

TEST(Catprobs, TooShortAVectorIsLeftAlone) {
    OneScale s(1.0f, {0.0f});
    std::vector<float> one(1, -7.0f);
    EXPECT_EQ(catprobs(s.row(), ScaleKind::ratingscale, 1, 0.0f, 80.0f, one), 0.0f);
    EXPECT_EQ(one[0], -7.0f);
}

TEST(ExponentLimit, HardwareAbove88IsHeldAndTheFloorNeverReachesZero) {
    EXPECT_EQ(heldhardware(80.0f), 80.0f);
    EXPECT_EQ(heldhardware(88.0f), 88.0f);
    EXPECT_EQ(heldhardware(200.0f), 88.0f);
    EXPECT_EQ(heldhardware(std::nanf("")), 88.0f);
    EXPECT_EQ(heldminexp(std::exp(-80.0f)), std::exp(-80.0f));
    EXPECT_GT(heldminexp(0.0f), 0.0f);
    EXPECT_TRUE(std::isfinite(std::log(heldminexp(std::exp(-200.0f)))));
}
