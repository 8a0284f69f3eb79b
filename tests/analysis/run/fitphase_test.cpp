// The fit pass and the element statistics it leaves, against values worked
// by hand from the category probabilities of a few observations.
#include <cmath>
#include <gtest/gtest.h>

#include "analysis/run/fitpass.h"
#include "tests/analysis/run/fittest.h"

using namespace kelvor;
using test::FitRun;

namespace {

const double ln3 = std::log(3.0);

}  // namespace

// Person 1: probabilities .25, .75, .5 with answers 1, 1, 0. Variances
// .1875, .1875, .25 (information .625); squared residuals .5625, .0625, .25
// (sum .875); squared standardized residuals 3, 1/3, 1 (sum 13/3). For a
// dichotomy the fourth central moment is W(1 - 3W): .08203125 at W = .1875,
// .0625 at W = .25, so the infit variance term is 2 x .046875 + 0 and the
// outfit one 2 x 7/3 + 1 - 3 = 8/3.
TEST(FitPhase, HandWorkedPersonStatistics) {
    FitRun r;
    r.handworked();
    ASSERT_EQ(fitphase(r.a), Flow::go);
    const ElementStats& p = r.stats(1, 1);
    EXPECT_NEAR(p.infit, 1.4, 1e-5);          // .875 / .625
    EXPECT_NEAR(p.outfit, 13.0 / 9.0, 1e-5);  // (13/3) / 3
    // ZStd = (MS^(1/3) - 1) / q, q = sqrt(V) / (3 D)
    EXPECT_NEAR(p.infitz, (std::cbrt(1.4) - 1) / (std::sqrt(0.09375) / (3 * 0.625)), 1e-4);
    EXPECT_NEAR(p.outfitz, (std::cbrt(13.0 / 9.0) - 1) / (std::sqrt(8.0 / 3.0) / 9), 1e-4);
    EXPECT_NEAR(p.infitdf, 2 * 0.625 * 0.625 / 0.09375, 1e-4);  // 8.333
    EXPECT_NEAR(p.outfitdf, 2 * 9 / (8.0 / 3.0), 1e-4);         // 6.75
    EXPECT_NEAR(p.se, 1 / std::sqrt(0.625), 1e-5);              // model S.E.
    EXPECT_NEAR(p.displacement, (2 - 1.5) / 0.625, 1e-5);       // (observed - expected) / information
    // Observed psi: ln 3, -ln 3 and 0 (category 0); E(psi) = .75 ln 3 - .25 ln 3;
    // Var(psi) = ln3^2 (.1875 + .1875).
    EXPECT_NEAR(p.discrimination, 1 + (0 - 0.5 * ln3) / (0.375 * ln3 * ln3), 1e-4);
}

TEST(FitPhase, HandWorkedItemStatistics) {
    FitRun r;
    r.handworked();
    ASSERT_EQ(fitphase(r.a), Flow::go);
    // Item 1: one answer 1 at probability .25: residual .75, variance .1875.
    const ElementStats& i = r.stats(2, 1);
    EXPECT_NEAR(i.infit, 3.0, 1e-5);
    EXPECT_NEAR(i.outfit, 3.0, 1e-5);
    EXPECT_NEAR(i.displacement, 0.75 / 0.1875, 1e-4);
    EXPECT_NEAR(i.infitz, (std::cbrt(3.0) - 1) / (std::sqrt(0.046875) / (3 * 0.1875)), 1e-4);
    EXPECT_NEAR(i.outfitz, (std::cbrt(3.0) - 1) / (std::sqrt(4.0 / 3.0) / 3), 1e-4);
    EXPECT_NEAR(i.se, 1 / std::sqrt(0.1875), 1e-4);
}

// Real S.E.: the information divided by the infit mean-square when above 1.
TEST(FitPhase, RealStandardErrorShrinksInformationByInfit) {
    FitRun r;
    r.handworked();
    r.a.settings.standarderror = 1;
    ASSERT_EQ(fitphase(r.a), Flow::go);
    EXPECT_NEAR(r.stats(1, 1).se, 1 / std::sqrt(0.625 / 1.4), 1e-5);
}

TEST(FitPhase, WHexactAddsOneThirdOfTheModelSD) {
    FitRun r;
    r.handworked();
    r.a.settings.whexact = YesNo::yes;
    ASSERT_EQ(fitphase(r.a), Flow::go);
    const double q = std::sqrt(0.09375) / (3 * 0.625);
    EXPECT_NEAR(r.stats(1, 1).infitz, (std::cbrt(1.4) - 1) / q + q, 1e-4);
}

// Fair score: the element's own measure with every other facet at its mean
// (Fair score=M: person and item means are both ln 3) or at zero (Z).
TEST(FitPhase, FairSumsByFairScoreSetting) {
    struct Case {
        const char* setting;
        double person, item1;
    };
    for (const Case c : {Case{"M", 3 * 0.5, 0.25}, Case{"Z", 3 * 0.75, 0.1}}) {
        FitRun r;
        r.handworked();
        r.a.settings.fairscore = c.setting;
        ASSERT_EQ(fitphase(r.a), Flow::go);
        EXPECT_NEAR(r.stats(1, 1).fairsum, c.person, 1e-5) << c.setting;
        EXPECT_NEAR(r.stats(2, 1).fairsum, c.item1, 1e-5) << c.setting;
    }
}

// Pt-biserial=Y or I keeps the point-biserial of the earlier pass; M and N
// put the point-measure correlation in its place. The expected correlation
// is computed for every setting. Person 1: measures -ln 3, ln 3, 0 with
// answers 1, 1, 0 (no covariance: correlation 0); expected scores .25, .75,
// .5 and variances summing to .625 give
// (.5 ln 3) / sqrt(((.875 - 1.5^2/3) + (3 - 2) x .625 / 3) x 2 ln3^2) = .6124.
TEST(FitPhase, PointBiserialVariants) {
    for (const char* setting : {"Y", "I", "M", "N"}) {
        FitRun r;
        r.handworked();
        r.a.settings.ptbiserial = choiceof<PointCorrelation>(setting);
        r.stats(1, 1).ptcorr = 0.25f;
        ASSERT_EQ(fitphase(r.a), Flow::go);
        const bool kept = std::string(setting) == "Y" || std::string(setting) == "I";
        const ElementStats& s = r.stats(1, 1);
        EXPECT_NEAR(s.ptcorr, kept ? 0.25 : 0.0, 1e-6) << setting;
        EXPECT_NEAR(s.ptcorrexp, 0.5 * ln3 / std::sqrt((0.125 + 0.625 / 3) * 2 * ln3 * ln3), 1e-4) << setting;
    }
}

// Extreme elements take the fit sums of their own observations; the
// measurable element of such an observation takes none from it. Both get
// the defaults for what they cannot have.
TEST(FitPhase, ExtremeElementKeepsItsObservationsFromTheOthers) {
    FitRun r;
    // Person 2, extreme at the top, answers item 3 correctly; person 1 does not.
    r.dichotomous(2, 3, {{1, 3, 0}, {2, 3, 1}});
    r.a.arrays.elemstatus[static_cast<std::size_t>(r.slot(1, 2))] = -3;
    r.setsums(1, 1, 0, 1, 1);
    r.setsums(1, 2, 1, 1, 1);
    r.setsums(2, 3, 1, 2, 2);
    ASSERT_EQ(fitphase(r.a), Flow::go);
    const ElementStats& extreme = r.stats(1, 2);
    EXPECT_EQ(extreme.infit, 1.0f);
    EXPECT_EQ(extreme.outfit, 1.0f);
    EXPECT_EQ(extreme.infitz, 0.0);
    EXPECT_EQ(extreme.displacement, 0.0f);
    EXPECT_EQ(extreme.discrimination, 1.0f);
    EXPECT_NEAR(extreme.se, 1 / std::sqrt(0.25), 1e-5);  // information of its own observation
    // Item 3: only the observation of person 1 (B = 0, answer 0).
    const ElementStats& item = r.stats(2, 3);
    EXPECT_NEAR(item.infit, 1.0, 1e-5);  // .25 / .25
    EXPECT_NEAR(item.se, 1 / std::sqrt(0.25), 1e-5);
    EXPECT_NEAR(item.displacement, (1 - 0.5) / 0.25, 1e-4);
}

// No information: a standard error of 0, not an infinite one; Real equals Model.
TEST(FitPhase, ElementWithoutInformationHasZeroStandardError) {
    for (std::int16_t realse : {0, 1}) {
        FitRun r;
        r.a.settings.standarderror = realse;
        // Item 2 has no observation at all.
        r.dichotomous(1, 2, {{1, 1, 1}});
        r.setsums(1, 1, 1, 1, 1);
        r.setsums(2, 1, 1, 1, 1);
        ASSERT_EQ(fitphase(r.a), Flow::go);
        const ElementStats& idle = r.stats(2, 2);
        EXPECT_EQ(idle.se, 0.0f);
        EXPECT_EQ(idle.infit, 1.0f);  // possiblescore 0: the defaults
        EXPECT_EQ(idle.outfitz, 0.0f);
        EXPECT_TRUE(std::isfinite(r.stats(2, 1).se));
    }
}

TEST(FitPhase, ElementFitHoldsDiscriminationAndCorrelations) {
    ElementStats s;
    s.se = 1;
    s.count = 2;
    s.possiblescore = 2;
    s.infit = 1;
    s.outfit = 2;
    s.outfitvar = 4;
    s.infitz = 0.5;
    s.discrimination = 50;
    PtMeasureSums pm;
    DiscSums d;
    d.expectedpsi = 0;
    d.psivariance = 1;
    ElementFitInputs in;
    in.status = -1;
    in.minexp = std::exp(-80.0f);
    elementfit(s, pm, d, in);
    EXPECT_EQ(s.discrimination, 10.0f);  // 1 + 50 held to 10
    EXPECT_EQ(s.ptcorr, 0.0f);           // no observations summed
    EXPECT_EQ(s.ptcorrexp, 0.0f);
}

TEST(FitPhase, ResponseRowsCountEveryStatus) {
    FitRun r;
    r.handworked();
    // Exclude item 3: its observation has status -2 (with invalid elements).
    r.a.arrays.elemstatus[static_cast<std::size_t>(r.slot(2, 3))] = 0;
    ASSERT_EQ(fitphase(r.a), Flow::go);
    EXPECT_EQ(r.a.fit.t5count[11], 2);
    EXPECT_EQ(r.a.fit.t5count[8], 1);
    EXPECT_DOUBLE_EQ(r.a.fit.t5mean[11], 1.0);
    EXPECT_DOUBLE_EQ(r.a.fit.t5mean[8], 0.0);
    // Nothing past the last observation is counted.
    EXPECT_EQ(r.a.fit.t5count[5], 0);
}

TEST(FitPhase, GraphMenuItemsForFacetsOnOneScale) {
    FitRun r;
    r.handworked();
    ASSERT_EQ(fitphase(r.a), Flow::go);
    ASSERT_EQ(r.a.fit.graphitems.size(), 2u);
    EXPECT_EQ(r.a.fit.graphitems[0].second, "1. Persons (1)");
    EXPECT_EQ(r.a.fit.graphitems[1].second, "2. Items (3)");
    EXPECT_EQ(r.a.fit.onescalecount[2], 3);
}

TEST(FitPhase, ProgressLinesAndTheSymmetricDesign) {
    FitRun r;
    r.symmetric();
    ASSERT_EQ(r.estimate(), Flow::go);
    ASSERT_EQ(fitphase(r.a), Flow::go);
    EXPECT_TRUE(r.showedline("Calculating fit statistics"));
    EXPECT_TRUE(r.showedline("Computing fit summary statistics.."));
    // Every person: 3 of 5 right, probability .6 on each item.
    for (int i = 1; i <= 10; ++i) {
        const ElementStats& s = r.stats(1, i);
        EXPECT_NEAR(s.se, 1 / std::sqrt(5 * 0.24), 1e-3) << i;
        EXPECT_NEAR(s.displacement, 0.0, 1e-3) << i;
        EXPECT_NEAR(s.infit, 1.0, 1e-3) << i;  // .6*.16 + .4*.36 = .24 = variance
    }
    EXPECT_TRUE(r.finite());
}

// An inter-rater facet without two elements gives no statistics and the
// setting reads 0 afterwards; one beyond the facets likewise.
TEST(FitPhase, InterRaterFacetWithoutTwoElements) {
    for (std::int16_t facet : {1, 7}) {
        FitRun r;
        r.handworked();
        r.a.settings.interrater = {facet};
        ASSERT_EQ(fitphase(r.a), Flow::go);
        EXPECT_EQ(r.a.settings.interrater[0], 0) << facet;
    }
}

// A stop request during the phase leaves through the exit path, with no table.
TEST(FitPhase, StopRequestEndsThePhase) {
    for (const char* moment : {"Calculating fit statistics", ">", "Table 5. Measurable Data Summary"}) {
        FitRun r;
        r.handworked();
        r.host.onLine = [&r, moment](ScreenLine, const std::string& text) {
            if (text == moment) r.a.run.runstate = RunState::stopping;
        };
        EXPECT_EQ(fitphase(r.a), Flow::exit) << moment;
        EXPECT_EQ(r.countlines("Estimable observations"), 0u) << moment;
    }
}
