#include "analysis/run/scaleupdate.h"

#include <cmath>
#include <gtest/gtest.h>

#include "analysis/core/errorreporter.h"
#include "tests/analysis/run/estimtest.h"

using namespace kelvor;
using test::EstimRun;

namespace {

// The structure update with the parts of a whole run.
void scalesetup(Analysis& a) {
    RunFailures failures(a);
    kelvor::scalesetup(a.arrays, a.estim, a.report, a.run, a.settings, failures);
}

struct Row {
    std::vector<double> observed, expected;
    std::vector<float> params;
    std::vector<std::int16_t> status;
};

ModelArrays onescale(const Row& r) {
    ModelArrays m;
    m.scaleparam = {r.params};
    m.prevthreshold = {std::vector<float>(r.params.size(), 9.0f)};
    m.catstatus = {r.status};
    m.catobscount = {r.observed};
    m.catexpcount = {r.expected};
    return m;
}

constexpr float minexp = 1.8048513e-35f;  // e^-80

}  // namespace

TEST(ThresholdUpdate, LogOddsStepsAcrossGapsAndRecentring) {
    struct Case {
        const char* name;
        Row row;
        std::vector<float> result;
    };
    // (a) categories 1 and 2 empty: category 3 takes the log-odds against
    // category 0 halved, ln(10/8) / 2 = .111572; the mean .037191 is removed.
    // (b) category 0 empty: new(1) = ln E1 - ln O1 = ln 5/4 = .223144;
    // new(2) = ln 4 - ln 6 + ln 4 - ln 5 = -.628609; mean -.202733.
    // (c) category 1 anchored at .5: its proposed move ln(10/5) + ln(5/8) =
    // .223144 is taken off the free thresholds, so its spacing holds.
    const Case cases[] = {
        {"gap", {{10, 0, 0, 5}, {8, 1, 1, 5}, {0, 0, 0, 0}, {0, 0, 0, 0}}, {0, -.037191f, -.037191f, .074381f}},
        {"empty0", {{0, 4, 6}, {1, 5, 4}, {0, 0, 0}, {0, 0, 0}}, {0, .425877f, -.425876f}},
        {"anchor", {{10, 5, 5}, {8, 5, 5}, {0, .5f, 1}, {0, -1, 0}}, {0, .5f, 1 - .223144f}},
    };
    for (const Case& c : cases) {
        ModelArrays m = onescale(c.row);
        const auto top = static_cast<std::int16_t>(c.row.params.size() - 1);
        thresholdupdate(m, top, 0, 1.0f, EstimationPhase::jmle, minexp);
        for (std::size_t k = 1; k < c.result.size(); ++k) {
            EXPECT_NEAR(m.scaleparam[0][k], c.result[k], 2e-6) << c.name << k;
            EXPECT_EQ(m.prevthreshold[0][k], c.row.params[k]) << c.name << k;
        }
    }
}

TEST(ThresholdUpdate, StepFactorDampsAndProxChangesNothing) {
    Row row{{10, 5, 5}, {8, 5, 5}, {0, -.2f, .2f}, {0, 0, 0}};  // centred thresholds
    ModelArrays damped = onescale(row);
    thresholdupdate(damped, 2, 0, 0.5f, EstimationPhase::jmle, minexp);
    ModelArrays full = onescale(row);
    thresholdupdate(full, 2, 0, 1.0f, EstimationPhase::jmle, minexp);
    for (int k = 1; k <= 2; ++k)
        EXPECT_NEAR(damped.scaleparam[0][k] - row.params[k], 0.5f * (full.scaleparam[0][k] - row.params[k]), 1e-6);
    ModelArrays prox = onescale(row);
    thresholdupdate(prox, 2, 0, 1.0f, EstimationPhase::prox, minexp);
    EXPECT_EQ(prox.scaleparam[0], row.params);
    EXPECT_EQ(prox.prevthreshold[0], row.params);
}

TEST(ScaleSetup, LargestCategoryResidualAndChangeLines) {
    EstimRun r;
    r.facets({{"Persons", 2, -1, -1}, {"Items", 2}});
    r.scale(0, 2, "R2");
    ModelArrays& m = r.a.arrays;
    m.catobscount[0] = {10, 0, 5};  // category 1 never observed
    m.catexpcount[0] = {8, 2, 5};
    r.a.run.estphase = EstimationPhase::jmle;
    r.a.run.stepfactor = 1;
    scalesetup(r.a);
    // Category 0: residual 2, relative .2; category 1: residual -2, no
    // relative residual (no observations); the first of two equal sizes stays.
    EXPECT_DOUBLE_EQ(r.a.estim.maxcatresidual, 2.0);
    EXPECT_FLOAT_EQ(r.a.estim.maxrelresidual, 0.2f);
    const std::string name = "Scale:    ?,?,R2" + std::string(10, ' ');
    EXPECT_EQ(r.a.report.residualtext.substr(0, 26), name);
    EXPECT_EQ(r.a.report.residualtext.substr(26, 5), "    0");
    EXPECT_EQ(r.a.report.residualtext.substr(31, 7), "     10");
    EXPECT_EQ(r.a.report.residualtext.substr(38, 18), "      8.0      2.0");
    EXPECT_EQ(r.a.report.residualtext.substr(56, 6), "  20.0");
}

TEST(ScaleSetup, BinomialDiscriminationStepShrinksToATenth) {
    EstimRun r;
    r.facets({{"Persons", 2, -1, -1}, {"Items", 2}});
    r.scale(1, 3, "B3");
    ModelArrays& m = r.a.arrays;
    m.scaleparam[0][0] = 1;
    m.catcumvar[0][0] = 5;  // observed side
    m.catexpcount[0][0] = 1;
    m.catcumvar[0][1] = 2;  // variance: step 4 / 2 = 2
    r.a.run.estphase = EstimationPhase::jmle;
    scalesetup(r.a);
    // 2 x .9^29 = .0942, the first value at or below .1.
    EXPECT_NEAR(m.scaleparam[0][0], 1 - 0.0942f, 2e-4);
    EXPECT_NEAR(r.a.estim.maxlogitchange, 0.0942f, 2e-4);
    EXPECT_EQ(r.a.report.changetext.substr(0, 16), "Bin Disc: ?,?,B3");
    EXPECT_EQ(r.a.report.changetext.substr(26, 5), "    2");
    // Before the JMLE phase the discrimination is not estimated.
    EstimRun prox;
    prox.facets({{"Persons", 2, -1, -1}, {"Items", 2}});
    prox.scale(2, 3, "P");
    prox.a.arrays.scaleparam[0][0] = 1;
    prox.a.arrays.catcumvar[0] = {5, 2, 0, 0};
    prox.a.run.estphase = EstimationPhase::prox;
    scalesetup(prox.a);
    EXPECT_EQ(prox.a.arrays.scaleparam[0][0], 1.0f);
}

TEST(NextPriority, LevelsInOrderWithEachLaterLevelAnnounced) {
    EstimRun r;
    r.facets({{"A", 1}, {"B", 1}, {"C", 1}});
    r.a.arrays.facetpriority = {0, 1, 1, 3};
    std::vector<std::int32_t> levels, announced;
    for (int i = 0; i < 3; ++i) {
        if (nextpriority(r.a.estim, r.a.arrays)) announced.push_back(r.a.estim.priority);
        levels.push_back(r.a.estim.priority);
    }
    EXPECT_EQ(levels, (std::vector<std::int32_t>{1, 3, -1}));
    EXPECT_EQ(announced, std::vector<std::int32_t>{3});
    EXPECT_TRUE(r.reportlines().empty());  // the estimation phase writes the line
    EXPECT_EQ(r.a.estim.prioritysteps, 1);
}
