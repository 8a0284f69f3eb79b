// The pass's vector route: its exponential stays within one unit in the
// last place of std::exp over every exponent the power route lets through,
// and its probabilities, expected scores and variances are the scalar power
// route's bit for bit once both start from the same e^b. Skipped on a
// processor without the route (the pass then takes the scalar route).
#include "analysis/kernel/ratingvector.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "analysis/kernel/ratingprobs.h"

using namespace kelvor;

namespace {

// Distance in units in the last place between two finite doubles of one sign.
std::int64_t ulps(double a, double b) {
    const auto x = std::bit_cast<std::int64_t>(a), y = std::bit_cast<std::int64_t>(b);
    return x > y ? x - y : y - x;
}

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

TEST(VectorRoute, ExponentialWithinOneUlpOverThePowerRange) {
    if (!vectorroute()) GTEST_SKIP() << "no vector route on this processor";
    // Every exponent of the power route lies within +-kPowerExponentLimit:
    // a dense sweep of it, and the points where the exponential's range
    // reduction changes its multiple of ln 2 (k ln 2 and just beside it).
    std::vector<double> x;
    constexpr int steps = 1 << 21;
    for (int i = 0; i <= steps; ++i) x.push_back(-kPowerExponentLimit + 2 * kPowerExponentLimit * i / steps);
    for (int k = -865; k <= 865; ++k) {
        const double at = k * std::log(2.0);
        for (double d : {at, std::nextafter(at, -1e9), std::nextafter(at, 1e9), at + 0.5 * std::log(2.0)})
            x.push_back(d);
    }
    for (double tiny : {0.0, -0.0, 1e-300, -1e-300, 1e-17, -1e-17, 1e-9, -1e-9}) x.push_back(tiny);
    std::vector<double> y(vectorroom(x.size()));
    x.resize(vectorroom(x.size()), 0.0);
    ASSERT_TRUE(vectorexp(x.data(), y.data(), x.size()));
    std::int64_t worst = 0;
    double worstat = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (std::fabs(x[i]) > kPowerExponentLimit) continue;
        const std::int64_t d = ulps(y[i], std::exp(x[i]));
        if (d > worst) worst = d, worstat = x[i];
    }
    EXPECT_LE(worst, 1) << "at " << worstat;
    EXPECT_EQ(y[x.size() - 8], 1.0);  // e^0, exactly
}

struct Scale {
    const char* name;
    std::vector<float> param;          // discrimination, thresholds 1..top
    std::vector<std::int16_t> status;  // -3: unobserved category kept
};

const Scale scales[] = {
    {"two steps", {1.0f, -1.0f, 1.0f}, {0, 0, 0}},
    {"four steps", {1.0f, -1.5f, -0.5f, 0.5f, 1.5f}, {0, 0, 0, 0, 0}},
    {"unobserved middle category", {1.0f, -1.0f, 0.0f, 0.3f, 1.2f}, {0, 0, -3, 0, 0}},
    {"nine disordered steps",
     {1.0f, 2.5f, -3.0f, 0.7f, 1.1f, -0.4f, 4.0f, -2.2f, 0.05f, 1.9f},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

TEST(VectorRoute, PowersSameBitsAsScalarRoute) {
    if (!vectorroute()) GTEST_SKIP() << "no vector route on this processor";
    const double shiftfactor = std::exp(-0.5);
    for (const Scale& s : scales) {
        const auto top = static_cast<std::int16_t>(s.param.size() - 1);
        const RatingRow row = ratingrow(ScaleRow{s.param, s.status}, ScaleKind::ratingscale, top, 88.0f, 12);
        ASSERT_TRUE(row.usable && row.powerbound > 20) << s.name;
        // Batches that fill no whole vector, one and several, up to the bound.
        for (std::size_t n : {1u, 3u, 9u, 37u}) {
            const std::size_t room = vectorroom(n);
            std::vector<double> b(room, 0.0), eb(room);
            for (std::size_t i = 0; i < n; ++i)
                b[i] =
                    static_cast<double>(static_cast<float>(-row.powerbound + 2 * row.powerbound * i / n + 0.013 * i));
            std::vector<float> expected(room), shifted(room), variance(room), probs(room * (top + 1u));
            ASSERT_TRUE(vectorpowers(
                row, shiftfactor,
                PowerBatch{b.data(), n, expected.data(), shifted.data(), variance.data(), probs.data(), room}));
            ASSERT_TRUE(vectorexp(b.data(), eb.data(), n));
            for (std::size_t i = 0; i < n; ++i) {
                std::vector<float> p(12, -1.0f);
                float shiftedhere = 0;
                const float e = ratingpowers(row, eb[i], p.data(), shiftfactor, shiftedhere);
                EXPECT_EQ(bits(expected[i]), bits(e)) << s.name << " at " << b[i];
                EXPECT_EQ(bits(shifted[i]), bits(shiftedhere)) << s.name << " at " << b[i];
                float v = 0;
                for (int k = 0; k <= top; ++k) {
                    EXPECT_EQ(bits(probs[static_cast<std::size_t>(k) * room + i]), bits(p[static_cast<std::size_t>(k)]))
                        << s.name << " at " << b[i] << ", category " << k;
                    if (k > 0) v += static_cast<float>(k * k) * p[static_cast<std::size_t>(k)];
                }
                v -= e * e;
                EXPECT_EQ(bits(variance[i]), bits(v < 0 ? 0.0f : v)) << s.name << " at " << b[i];
            }
        }
    }
}

TEST(VectorRoute, HandWorkedTwoStepScale) {
    if (!vectorroute()) GTEST_SKIP() << "no vector route on this processor";
    // Thresholds -1 and +1 at b = 0: numerators 1, e, 1, so P = (1, e, 1) / (2 + e),
    // expected score 1 and variance 2 / (2 + e). At the shifted measure -0.5
    // the numerators are 1, e^0.5, e^-1: expected (e^0.5 + 2 e^-1) / (1 + e^0.5 + e^-1).
    const std::vector<float> param{1.0f, -1.0f, 1.0f};
    const std::vector<std::int16_t> status{0, 0, 0};
    const RatingRow row = ratingrow(ScaleRow{param, status}, ScaleKind::ratingscale, 2, 88.0f, 12);
    const std::size_t room = vectorroom(1);
    std::vector<double> b(room, 0.0);
    std::vector<float> expected(room), shifted(room), variance(room), probs(room * 3);
    ASSERT_TRUE(
        vectorpowers(row, std::exp(-0.5),
                     PowerBatch{b.data(), 1, expected.data(), shifted.data(), variance.data(), probs.data(), room}));
    EXPECT_NEAR(expected[0], 1.0f, 1e-6f);
    EXPECT_NEAR(variance[0], 0.42388312f, 1e-6f);
    EXPECT_NEAR(probs[0], 0.21194156f, 1e-6f);
    EXPECT_NEAR(probs[room], 0.57611688f, 1e-6f);
    EXPECT_NEAR(probs[2 * room], 0.21194156f, 1e-6f);
    EXPECT_NEAR(shifted[0], 0.79045269f, 1e-6f);
}

}  // namespace
