#include "analysis/kernel/measurestep.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "analysis/core/modelkernel.h"
#include "analysis/run/modelrow.h"

using namespace kelvor;

namespace {

StepSettings jmle(float newton = 0.0f) {
    StepSettings s;
    s.prox = false;
    s.newtonstep = newton;
    s.minexp = std::exp(-80.0f);
    return s;
}

StepSettings prox() {
    StepSettings s;
    s.prox = true;
    s.minexp = std::exp(-80.0f);
    return s;
}

// An element's sums: maximum score N, observed score S, expected score E
// (PROX: weighted rest measures), information V (PROX: their squares),
// smallest weight, PROX weight sum W.
ElementStats sums(double n, double s, double e, float v, float minweight = 1.0f, float w = 0.0f) {
    ElementStats r;
    r.possiblescore = n;
    r.observedscore = s;
    r.expectedsum = e;
    r.information = v;
    r.minweight = minweight;
    r.laststep = w;
    return r;
}

}  // namespace

TEST(MeasureStep, ExtremeScoresAreMovedInsideTheRange) {
    struct Case {
        double n, s, e;
        float minweight;
        float residual;
    };
    const Case cases[] = {
        {10, 10, 9, 1, 0.7f},  // perfect: 10 - 0.3
        {10, 0, 1, 2, -0.4f},  // zero with weights 2: 0.6 - 1
        {10, 6, 5, 1, 1.0f},   // inside the range: unchanged
    };
    for (const Case& c : cases) {
        float measure = 0.0f;
        StepResult r = measurestep(jmle(0.5f), sums(c.n, c.s, c.e, 0.4f, c.minweight), 0.0, -1, measure);
        EXPECT_NEAR(r.residual, c.residual, 1e-6) << c.s;
        EXPECT_NEAR(r.share, c.residual / c.n, 1e-6) << c.s;
        EXPECT_NEAR(r.step, 0.5f * c.residual, 1e-6) << "information below 1 counts as 1";
    }
}

TEST(MeasureStep, NewtonStepAndOrientation) {
    float measure = 0.0f;
    // Newton=.5, residual 2, information .4: 0.5 x 2 / 1.
    EXPECT_FLOAT_EQ(measurestep(jmle(0.5f), sums(10, 5, 3, 0.4f), 0.0, -1, measure).step, 1.0f);
    EXPECT_FLOAT_EQ(measurestep(jmle(0.5f), sums(10, 5, 3, 0.4f), 0.0, 0, measure).step, -1.0f);
    EXPECT_FLOAT_EQ(measurestep(jmle(0.5f), sums(10, 5, 3, 4.0f), 0.0, -1, measure).step, 0.25f);
}

TEST(MeasureStep, SecantStep) {
    float measure = 0.0f;
    // N 10, S 6, E 5, E' 4: d1 = d2 = ln 1.5.
    StepSettings s = jmle();
    EXPECT_NEAR(measurestep(s, sums(10, 6, 5, 1), 4.0, -1, measure).step, 0.5 * std::log(1.5), 1e-6);
    s.shiftdelta = 0.1f;  // k = .1 / ln 1.5
    EXPECT_NEAR(measurestep(s, sums(10, 6, 5, 1), 4.0, -1, measure).step, 0.05, 1e-6);
    s.stepfactor = 0.5f;
    EXPECT_NEAR(measurestep(s, sums(10, 6, 5, 1), 4.0, 0, measure).step, -0.025, 1e-6);
    // No change of the expected log-odds over the shift: no step, but the
    // residual is still reported.
    StepResult flat = measurestep(jmle(), sums(10, 6, 5, 1), 5.0, -1, measure);
    EXPECT_EQ(flat.step, 0.0f);
    EXPECT_FLOAT_EQ(flat.residual, 1.0f);
    // Expected scores at the ends of the range stay finite through the floor.
    StepResult edge = measurestep(jmle(), sums(10, 10, 10, 1), 0.0, -1, measure);
    EXPECT_TRUE(std::isfinite(edge.step));
    EXPECT_LE(std::fabs(edge.step), 1.0f);
}

TEST(MeasureStep, LargeJmleStepsShrinkProxStepsDoNot) {
    float measure = 0.0f;
    // Newton=1, residual 3: 3.0 x 0.9^11.
    const float j = measurestep(jmle(1.0f), sums(10, 8, 5, 1), 0.0, -1, measure).step;
    EXPECT_NEAR(j, 0.9414318, 1e-6);
    EXPECT_GT(j, 0.9f);
    // PROX: two observations whose rest measures are both -3 give t = 3.
    const float p = measurestep(prox(), sums(2, 1, -6, 18.0f, 1, 2), 0.0, -1, measure).step;
    EXPECT_FLOAT_EQ(p, 3.0f);
    EXPECT_EQ(measure, 0.0f);  // the step is applied by the caller
}

TEST(MeasureStep, ProxNormalApproximation) {
    float measure = 0.25f;
    // Rest measures 1 and -1: v = 2 / (2 x 2.89), X = sqrt(1 + v); log-odds ln 3.
    StepResult r = measurestep(prox(), sums(2, 1.5, 0, 2.0f, 1, 2), 0.0, -1, measure);
    EXPECT_NEAR(r.step, 1.2745895 - 0.25, 1e-5);
    EXPECT_EQ(r.residual, 0.0f);
    EXPECT_EQ(r.share, 0.0f);
    // A zero score uses 0.5 in its place; a negative facet turns the sign.
    r = measurestep(prox(), sums(4, 0, 0, 0.0f, 1, 4), 0.0, 0, measure);
    EXPECT_NEAR(r.step, -std::log(0.5 / 4) - 0.25, 1e-5);
}

TEST(MeasureStep, ProxAnchoredOrUnweightedElementsTakeTheirValue) {
    float measure = 0.7f;
    ElementStats anchored = sums(4, 2, 1, 1.0f, 1, 4);
    anchored.anchorvalue = 1.25f;
    EXPECT_EQ(measurestep(prox(), anchored, 0.0, -1, measure).step, 0.0f);
    EXPECT_EQ(measure, 1.25f);
    EXPECT_EQ(measurestep(prox(), sums(4, 2, 1, 1.0f, 1, 0), 0.0, -1, measure).step, 0.0f);
    EXPECT_EQ(measure, 0.0f);
}

TEST(MeasureStep, NoScoreableResponsesNoStep) {
    float measure = 0.7f;
    StepResult r = measurestep(jmle(1.0f), sums(0, 0, 1, 1.0f), 0.0, -1, measure);
    EXPECT_EQ(r.step, 0.0f);
    EXPECT_EQ(r.residual, 0.0f);
    r = measurestep(prox(), sums(0, 0, 0, 1.0f), 0.0, -1, measure);
    EXPECT_EQ(measure, 0.7f);
}

TEST(MeasureStep, OnTheAnalysisTables) {
    ModelArrays a;
    a.positive = {0, -1, 0};
    a.elemstats.assign(3, ElementStats{});
    a.elemmeasure.assign(3, 0.0f);
    a.elemstats[2] = sums(10, 5, 3, 0.4f);
    EXPECT_FLOAT_EQ(measurestep(jmle(0.5f), a, 1, 2, 0.0).step, 1.0f);
    EXPECT_FLOAT_EQ(measurestep(jmle(0.5f), a, 2, 2, 0.0).step, -1.0f);
    EXPECT_EQ(measurestep(jmle(0.5f), a, 3, 2, 0.0).step, 0.0f);  // no such facet
    EXPECT_EQ(measurestep(jmle(0.5f), a, 1, 5, 0.0).step, 0.0f);  // no such slot
}

TEST(StepAdapt, FactorFollowsTheIterationMaxima) {
    struct Case {
        int iteration;
        float d0, r0, d, r, factor, expected;
    };
    const Case cases[] = {
        {11, 0.2f, 1.0f, -0.1f, 1.0f, 1.0f, 0.75f},      // logit change turned
        {11, 0.2f, 1.0f, 0.1f, -0.5f, 1.0f, 0.75f},      // residual turned
        {11, 0.2f, 1.0f, 0.1f, 2.5f, 1.0f, 0.75f},       // residual more than doubled
        {11, 0.2f, 1.0f, 0.1f, 0.95f, 1.0f, 1.01f},      // residual shrank less than a tenth
        {11, 0.2f, 1.0f, 0.1f, 0.5f, 1.0f, 1.0f},        // good progress
        {10, 0.2f, 1.0f, -0.1f, 1.0f, 1.0f, 1.0f},       // too early
        {11, 0.2f, 1.0f, -0.1f, 1.0f, 0.0012f, 0.001f},  // floor
        {11, 0.2f, 1.0f, 0.1f, 0.95f, 1.99f, 2.0f},      // ceiling
        {11, 0.2f, 1.0f, -0.1f, 0.95f, 1.0f, 1.01f},     // turned, but the residual shrank
        {11, 0.2f, 1.0f, -0.1f, 0.5f, 1.0f, 1.0f},       // turned with good progress
    };
    for (const Case& c : cases) {
        StepAdaptMemory kept{c.d0, c.r0};
        float factor = c.factor;
        stepadapt(kept, c.iteration, c.d, c.r, factor);
        EXPECT_FLOAT_EQ(factor, c.expected) << c.iteration << " " << c.d << " " << c.r;
        EXPECT_EQ(kept.logitchange, c.d);
        EXPECT_EQ(kept.scoreresidual, c.r);
    }
}

TEST(ElemAccumulate, SumsAndReversedPositions) {
    ElementStats r;
    r.possiblescore = -5;  // the sign is dropped
    elemaccumulate(r, 3, 1.0f, 4.0f, 3.0f, false);
    // Reversed: observed grows by maxw - obsw, the score by the datum passed.
    elemaccumulate(r, 1, 2.0f, 8.0f, 2.0f, true);
    EXPECT_EQ(r.count, 3.0f);
    EXPECT_EQ(r.minweight, 1.0f);
    EXPECT_EQ(r.score, 5.0f);
    EXPECT_EQ(r.possiblescore, 17.0);
    EXPECT_EQ(r.observedscore, 9.0);
    elemaccumulate(r, 0, 0.5f, 2.0f, 0.0f, false);
    EXPECT_EQ(r.minweight, 0.5f);

    std::vector<ElementStats> all(2, r);
    firstpasscopy(all);
    EXPECT_EQ(all[1].tcount, 3.5f);
    EXPECT_EQ(all[1].tscore, 5.0f);
}

TEST(ModelRow, CopiesBetweenTheRowAndTheInstanceTable) {
    ModelArrays a;
    a.activepositions = 3;
    a.modelterms.assign(4, 0);
    a.instanceterms.assign(5, 0);  // too short for instance 2
    const std::vector<std::int32_t> row = {0, 7, 8, 9};
    modelrowstore(a, row, 2);
    ASSERT_GE(a.instanceterms.size(), 10u);
    EXPECT_EQ(a.instanceterms[7], 7);
    EXPECT_EQ(a.instanceterms[9], 9);
    modelrow(a, 2);
    EXPECT_EQ(a.modelterms, row);
    modelrow(a, 40);  // beyond the table
    EXPECT_EQ(a.modelterms, (std::vector<std::int32_t>{0, 0, 0, 0}));
}

// A slow mode: the largest change passes between elements moving opposite
// ways while the largest residual falls by 1% an iteration. The factor must
// not be driven to its floor (that froze an element 7.6 score points off and
// ended the estimation on the tiny-change rule).
TEST(StepAdapt, SlowModeKeepsTheFactor) {
    StepAdaptMemory kept{};
    float factor = 1.0f;
    float r = 20.0f;
    for (int it = 1; it <= 300; ++it) {
        const float d = (it % 2 == 0 ? 1.0f : -1.0f) * 0.001f;
        stepadapt(kept, it, d, r, factor);
        r *= 0.99f;
    }
    EXPECT_FLOAT_EQ(factor, 2.0f);
}
