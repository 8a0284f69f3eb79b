#include "analysis/kernel/ptmeasure.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kelvor;

namespace {
struct ObsIn {
    float measure;
    std::int16_t category;
    float expected;  // internal categories
    float variance;
};

PtMeasureSums summed(const std::vector<ObsIn>& list, std::int16_t top, std::int16_t offset = 0, float w = 1) {
    PtMeasureSums s;
    for (const ObsIn& o : list) ptmeasureadd(s, w, o.measure, o.category, o.expected + offset, offset, o.variance, top);
    return s;
}

// Three observations on a scale of top 2: measures -1, 0, 1; categories 0, 2,
// 1 (x = 0, 1, .5); expected scores .5, 1, 1.5 (e = .25, .5, .75); variance
// .5 each (V = .125).
// Observed: cov = (1/2)/3, var M = 2/3, var x = 1/6: r = .5.
// Expected: D' = ((.875 - .75) + 1 x .375/3) x 2 = .5, numerator .5: r = .5/sqrt(.5).
const std::vector<ObsIn> kThree = {{-1, 0, 0.5f, 0.5f}, {0, 2, 1.0f, 0.5f}, {1, 1, 1.5f, 0.5f}};
}  // namespace

TEST(PointMeasure, MeasureAndPointBiserialVariants) {
    struct Case {
        std::string kind;
        std::int16_t offset;
        float ptcorr, ptcorrexp;
    };
    const Case cases[] = {
        {"M", 0, 0.5f, 0.70710678f}, {"N", 0, 0.5f, 0.70710678f},
        {"M", 1, 0.5f, 0.70710678f},  // reported categories moved by an offset
        {"Y", 0, 0.3f, 0.70710678f},  // the point-biserial stays
        {"I", 0, 0.3f, 0.70710678f},
    };
    for (const Case& c : cases) {
        const PtMeasureSums s = summed(kThree, 2, c.offset);
        float ptcorr = 0.3f, ptcorrexp = 0.9f;
        ptmeasurefinish(s, c.kind == "Y" || c.kind == "I", ptcorr, ptcorrexp);
        EXPECT_NEAR(ptcorr, c.ptcorr, 1e-6) << c.kind << c.offset;
        EXPECT_NEAR(ptcorrexp, c.ptcorrexp, 1e-6) << c.kind << c.offset;
    }
}

TEST(PointMeasure, WeightsDoNotChangeTheObservedCorrelation) {
    const PtMeasureSums s = summed(kThree, 2, 0, 2.5f);
    float ptcorr = 0, ptcorrexp = 0;
    ptmeasurefinish(s, false, ptcorr, ptcorrexp);
    EXPECT_NEAR(ptcorr, 0.5f, 1e-6);
}

TEST(PointMeasure, NoSpreadGivesZeroNeverNaN) {
    struct Case {
        std::string what;
        std::vector<ObsIn> obs;
        std::int16_t top;
        std::string kind;
        float ptcorr, ptcorrexp;  // ptcorrexp -1: not checked
    };
    const Case cases[] = {
        // Every score a third of the top: x never varies.
        {"constant score", {{-1, 1, 1, 0.5f}, {0.3f, 1, 1.2f, 0.5f}, {2.7f, 1, 2, 0.5f}}, 3, "M", 0, -1},
        // Measures that never vary: neither correlation has a spread.
        {"constant measure", {{0.7f, 0, 1, 0.5f}, {0.7f, 2, 1, 0.5f}, {0.7f, 1, 1, 0.5f}}, 2, "M", 0, 0},
        {"no observations", {}, 2, "M", 0, 0},
        {"no observations, point-biserial kept", {}, 2, "Y", 0.3f, 0},
        // A top category of 0 counts as 1.
        {"top 0", {{-1, 0, 0, 0}, {1, 0, 0, 0}}, 0, "N", 0, 0},
    };
    for (const Case& c : cases) {
        const PtMeasureSums s = summed(c.obs, c.top);
        float ptcorr = 0.3f, ptcorrexp = 0.9f;
        ptmeasurefinish(s, c.kind == "Y" || c.kind == "I", ptcorr, ptcorrexp);
        EXPECT_FALSE(std::isnan(ptcorr)) << c.what;
        EXPECT_FALSE(std::isnan(ptcorrexp)) << c.what;
        EXPECT_EQ(ptcorr, c.ptcorr) << c.what;
        if (c.ptcorrexp >= 0) {
            EXPECT_EQ(ptcorrexp, c.ptcorrexp) << c.what;
        }
    }
}

TEST(PointMeasure, CorrelationsStayWithinOne) {
    // Two observations: a perfect correlation, whatever the rounding.
    const PtMeasureSums s = summed({{-0.3f, 0, 0.3f, 0.1f}, {1.7f, 3, 2.9f, 0.1f}}, 3);
    float ptcorr = 0, ptcorrexp = 0;
    ptmeasurefinish(s, false, ptcorr, ptcorrexp);
    EXPECT_NEAR(ptcorr, 1.0f, 1e-6);
    EXPECT_LE(std::fabs(ptcorr), 1.0f);
    EXPECT_LE(std::fabs(ptcorrexp), 1.0f);
}
