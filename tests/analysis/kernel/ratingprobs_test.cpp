// The pass's unpacked rating-scale arithmetic, alone and as a pair of
// evaluations side by side, gives catprobs's results bit for bit:
// probabilities and expected score, for ordinary, unobserved and extreme
// cases. The power route (one exponential an observation) gives the
// probabilities of the definition, P_k proportional to exp(sum over j <= k
// of (b - F_j)), rounded once to single precision.
#include "analysis/kernel/ratingprobs.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "analysis/kernel/catprobs.h"

using namespace kelvor;

namespace {

struct Case {
    const char* name;
    std::vector<float> param;          // discrimination, thresholds 1..top
    std::vector<std::int16_t> status;  // -3: unobserved category kept
    float hardware;
};

const Case cases[] = {
    {"four steps", {1.0f, -1.5f, -0.5f, 0.5f, 1.5f}, {0, 0, 0, 0, 0}, 88.0f},
    {"disordered steps", {1.0f, 2.25f, -3.1f, 0.7f}, {0, 0, 0, 0}, 88.0f},
    {"unobserved middle category", {1.0f, -1.0f, 0.0f, 0.3f, 1.2f}, {0, 0, -3, 0, 0}, 88.0f},
    {"unobserved top category", {1.0f, -1.0f, 0.4f, 9.0f}, {0, 0, 0, -3}, 30.0f},
    {"low exponent limit", {1.0f, -4.0f, 0.1f, 4.0f}, {0, 0, 0, 0}, 5.0f},
    {"exponent limit above 88", {1.0f, -0.2f, 0.2f}, {0, 0, 0}, 200.0f},
};

const float measures[] = {0.0f,
                          0.37f,
                          -2.81f,
                          12.5f,
                          -40.0f,
                          95.0f,
                          -1.0e7f,
                          3.0e8f,
                          1.0e-8f,
                          -0.0f,
                          std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()};

TEST(RatingProbs, SameBitsAsCatprobs) {
    for (const Case& c : cases) {
        const ScaleRow scale{c.param, c.status};
        const auto top = static_cast<std::int16_t>(c.param.size() - 1);
        const RatingRow row = ratingrow(scale, ScaleKind::ratingscale, top, c.hardware, 12);
        ASSERT_TRUE(row.usable) << c.name;
        for (float b : measures) {
            std::vector<float> expect(12, 0.5f), got(12, 0.5f);
            const float e = catprobs(scale, ScaleKind::ratingscale, top, b, c.hardware, expect);
            const float g = ratingprobs(row, b, got.data());
            EXPECT_EQ(std::bit_cast<std::uint32_t>(e), std::bit_cast<std::uint32_t>(g)) << c.name << " at " << b;
            for (int k = 0; k <= top; ++k)
                EXPECT_EQ(std::bit_cast<std::uint32_t>(expect[static_cast<std::size_t>(k)]),
                          std::bit_cast<std::uint32_t>(got[static_cast<std::size_t>(k)]))
                    << c.name << " at " << b << ", category " << k;
            // Side by side with the evaluation at the shifted measure.
            const float shift = b - 0.5f;
            std::vector<float> shiftexpect(12, 0.5f), pairp(12, 0.5f), pairq(12, 0.5f);
            const float se = catprobs(scale, ScaleKind::ratingscale, top, shift, c.hardware, shiftexpect);
            float sg = 0;
            const float pg = ratingprobspair(row, b, pairp.data(), shift, pairq.data(), sg);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(e), std::bit_cast<std::uint32_t>(pg)) << c.name << " at " << b;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(se), std::bit_cast<std::uint32_t>(sg)) << c.name << " at " << shift;
            for (int k = 0; k <= top; ++k) {
                const auto i = static_cast<std::size_t>(k);
                EXPECT_EQ(std::bit_cast<std::uint32_t>(expect[i]), std::bit_cast<std::uint32_t>(pairp[i]))
                    << c.name << " at " << b << ", category " << k;
                EXPECT_EQ(std::bit_cast<std::uint32_t>(shiftexpect[i]), std::bit_cast<std::uint32_t>(pairq[i]))
                    << c.name << " at " << shift << ", category " << k;
            }
        }
    }
}

// The definition in long double: probabilities into p, the expected score returned.
long double definition(const std::vector<float>& param, const std::vector<std::int16_t>& status, long double b,
                       std::vector<long double>& p) {
    const std::size_t top = param.size() - 1;
    std::vector<long double> psi(top + 1, 0.0L);
    long double largest = 0.0L;
    for (std::size_t k = 1; k <= top; ++k) {
        psi[k] = psi[k - 1] + b - (status[k] == -3 ? 0.0L : static_cast<long double>(param[k]));
        if (status[k] != -3) largest = std::max(largest, psi[k]);
    }
    p.assign(top + 1, 0.0L);
    long double sum = 0.0L, moment = 0.0L;
    for (std::size_t k = 0; k <= top; ++k) {
        if (k > 0 && status[k] == -3) continue;  // an unobserved category has no probability
        p[k] = std::exp(psi[k] - largest);
        sum += p[k];
        moment += static_cast<long double>(k) * p[k];
    }
    for (long double& x : p) x /= sum;
    return moment / sum;
}

// Within one single-precision rounding of the exact value (denormals by their spacing).
void nearexact(float got, long double exact, const std::string& what) {
    const long double allowed = std::fabs(exact) * 1.2e-7L + 1.5e-45L;
    EXPECT_LE(std::fabs(static_cast<long double>(got) - exact), allowed)
        << what << ": " << got << " against " << static_cast<double>(exact);
}

TEST(RatingProbs, PowerRouteGivesTheDefinitionRoundedOnce) {
    const float shift = 0.37f;
    for (const Case& c : cases) {
        const ScaleRow scale{c.param, c.status};
        const auto top = static_cast<std::int16_t>(c.param.size() - 1);
        const RatingRow row = ratingrow(scale, ScaleKind::ratingscale, top, c.hardware, 12);
        for (float b : {0.0f, 0.37f, -2.81f, 12.5f, -40.0f, 95.0f, 1.0e-8f, -0.0f}) {
            const std::string at = std::string(c.name) + " at " + std::to_string(b);
            ASSERT_TRUE(powerroute(row, b)) << at;
            std::vector<float> p(12, 0.5f);
            float shifted = 0;
            const float e = ratingpowers(row, std::exp(static_cast<double>(b)), p.data(),
                                         std::exp(-static_cast<double>(shift)), shifted);
            std::vector<long double> exact, exactshifted;
            nearexact(e, definition(c.param, c.status, b, exact), at + ", expected score");
            nearexact(shifted, definition(c.param, c.status, static_cast<long double>(b) - shift, exactshifted),
                      at + ", shifted expected score");
            for (int k = 0; k <= top; ++k)
                nearexact(p[static_cast<std::size_t>(k)], exact[static_cast<std::size_t>(k)],
                          at + ", category " + std::to_string(k));
        }
    }
}

// Measures whose exponents could leave the double range, and measures that
// are not numbers, are left to the exact route.
TEST(RatingProbs, PowerRouteRefusesWhatCouldOverflow) {
    const ScaleRow scale{cases[0].param, cases[0].status};
    const RatingRow row = ratingrow(scale, ScaleKind::ratingscale, 4, 88.0f, 12);
    // The thresholds' partial sums reach 2 at most: 4 b + 2 must stay within 600.
    EXPECT_TRUE(powerroute(row, 140.0f));
    EXPECT_FALSE(powerroute(row, -160.0f));
    EXPECT_FALSE(powerroute(row, -1.0e7f));
    EXPECT_FALSE(powerroute(row, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(powerroute(row, std::numeric_limits<float>::infinity()));
    const std::vector<float> wide{1.0f, -700.0f, 300.0f, 400.0f};  // a partial sum beyond the limit
    const std::vector<std::int16_t> status{0, 0, 0, 0};
    EXPECT_FALSE(powerroute(ratingrow(ScaleRow{wide, status}, ScaleKind::ratingscale, 3, 88.0f, 12), 0.0f));
}

// Scales the inline arithmetic does not take stay with catprobs.
TEST(RatingProbs, OtherScalesAreLeftToCatprobs) {
    const std::vector<float> param{1.0f, -1.0f, 0.0f, 1.0f};
    const std::vector<std::int16_t> status{0, 0, 0, 0};
    const ScaleRow scale{param, status};
    EXPECT_FALSE(ratingrow(scale, ScaleKind::binomialtrials, 3, 88.0f, 12).usable);  // binomial trials
    EXPECT_FALSE(ratingrow(scale, ScaleKind::poissoncounts, 3, 88.0f, 12).usable);   // Poisson counts
    EXPECT_FALSE(ratingrow(scale, ScaleKind::ratingscale, 1, 88.0f, 12).usable);     // a dichotomy
    EXPECT_FALSE(ratingrow(scale, ScaleKind::ratingscale, 3, 88.0f, 3).usable);  // more categories than probabilities
    EXPECT_TRUE(ratingrow(scale, ScaleKind::ratingscale, 3, 88.0f, 4).usable);
}

}  // namespace
