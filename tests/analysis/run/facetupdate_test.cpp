#include "analysis/run/facetupdate.h"

#include <gtest/gtest.h>

#include "analysis/core/reportfile.h"
#include "tests/analysis/run/estimtest.h"

using namespace kelvor;
using test::EstimRun;

namespace {

// Sums of one element's last pass: observed score S of N, expected E,
// information V.
struct Sums {
    double s = 0, n = 0, e = 0;
    float v = 1, count = -1;
};

// Persons (facet 1) and items (facet 2), three of each, in the JMLE phase with
// Newton steps of size 1 (step = residual / max(V, 1)), so steps are plain.
struct FacetRun : EstimRun {
    FacetRun(std::int16_t itemnoncenter = 0, int items = 3) {
        facets({{"Persons", 3, -1, -1}, {"Items", items, 0, itemnoncenter}});
        a.run.estphase = EstimationPhase::jmle;
        a.estim.newtonstep = 1;
        a.estim.floatmarks = "  ";
        a.estim.discsums.assign(static_cast<std::size_t>(items) + 4, {});
        a.estim.t3.lineeditword = "\\            \\  Mean=####.## S.D.=####.## Count=######";
    }
    void update(std::int16_t f) {
        RunReport report(a);
        facetupdate(a.arrays, a.estim, a.report, a.run, a.settings, report, f);
    }
    void sums(int f, int number, const Sums& x) {
        ElementStats& st = a.arrays.elemstats[static_cast<std::size_t>(slot(f, number))];
        st.observedscore = x.s;
        st.possiblescore = x.n;
        st.expectedsum = x.e;
        st.information = x.v;
        st.minweight = 1;
        st.count = x.count < 0 ? static_cast<float>(x.n) : x.count;
    }
};

}  // namespace

TEST(FacetUpdate, StatusesFromTheScores) {
    struct Case {
        std::int16_t positive;
        bool firstpass;
        Sums sums;
        std::int16_t status;
        bool recount;
    };
    const Case cases[] = {
        {0, true, {0, 0, 0, 1, 0}, 0, false},    // never observed, first iteration: inactive
        {0, false, {0, 0, 0, 1, 0}, -4, false},  // never observed, later: excluded
        {0, true, {0, 0, 0, 1, 3}, -4, true},    // observed only where the top category is 0
        {-1, false, {5, 5, 2, 1}, -3, true},     // perfect score, positive facet: high end
        {0, false, {5, 5, 2, 1}, -2, true},      // perfect score, negative facet: low end
        {-1, false, {0, 5, 2, 1}, -2, true},     // zero score, positive facet
        {0, false, {0, 5, 2, 1}, -3, true},      // zero score, negative facet
        {0, false, {2, 5, 2, 1}, -1, false},     // an ordinary score
    };
    for (const Case& c : cases) {
        FacetRun r;
        r.a.arrays.positive[2] = c.positive;
        r.a.estim.firstpass = c.firstpass;
        r.a.arrays.elemmeasure[static_cast<std::size_t>(r.slot(2, 1))] = 0.7f;
        r.sums(2, 1, c.sums);
        r.update(2);
        EXPECT_EQ(r.status(2, 1), c.status) << c.sums.s << " of " << c.sums.n;
        EXPECT_EQ(r.a.estim.recount != 0, c.recount);
        if (c.status == 0 || c.status == -4) {
            EXPECT_EQ(r.measure(2, 1), 0.0f);
        }
    }
}

TEST(FacetUpdate, CentringWithAndWithoutTheExtremeElements) {
    // Item 1 has a zero score (step +.7 from .3 - 1), item 2 steps -1, item 3 0.
    struct Case {
        std::int16_t noncenter;
        std::vector<float> measures;
    };
    const Case cases[] = {
        {0, {1.2f, -.5f, .5f}},  // centred on items 2 and 3: shift -(-1 + 0) / 2
        {1, {.8f, -.9f, .1f}},   // the extreme item counts too: shift -(.7 - 1 + 0) / 3
    };
    for (const Case& c : cases) {
        FacetRun r(c.noncenter);
        r.sums(2, 1, {0, 10, 1, 1});
        r.sums(2, 2, {6, 10, 5, 1});
        r.sums(2, 3, {5, 10, 5, 1});
        r.update(2);
        EXPECT_EQ(r.status(2, 1), -3);
        for (int i = 1; i <= 3; ++i)
            EXPECT_NEAR(r.measure(2, i), c.measures[static_cast<std::size_t>(i - 1)], 1e-6) << i;
        EXPECT_EQ(r.a.estim.floatmarks, "  ");
    }
}

TEST(FacetUpdate, NonCentredFacetFloats) {
    FacetRun r;
    r.sums(1, 1, {3, 5, 2, 1});  // step +1
    r.sums(1, 2, {2, 5, 2, 1});
    r.sums(1, 3, {2, 5, 2, 1});
    r.update(1);
    EXPECT_FLOAT_EQ(r.measure(1, 1), 1.0f);  // no shift
    EXPECT_FLOAT_EQ(r.measure(1, 2), 0.0f);
    EXPECT_EQ(r.a.estim.floatmarks, "U ");
    EXPECT_DOUBLE_EQ(r.a.estim.maxscoreresidual, 1.0);
    EXPECT_FLOAT_EQ(r.a.estim.maxlogitchange, 1.0f);
}

TEST(FacetUpdate, AnchoredElementMovesTheFreeOnesByHalfItsDisplacement) {
    FacetRun r;
    ModelArrays& m = r.a.arrays;
    const auto anchored = static_cast<std::size_t>(r.slot(2, 1));
    m.elemstatus[anchored] = 1;
    m.elemmeasure[anchored] = .5f;
    m.elemstats[anchored].anchorvalue = .5f;
    r.sums(2, 1, {4, 10, 5, 2});  // would step (4 - 5) / 2, reversed: +.5
    r.sums(2, 2, {5, 10, 5, 1});
    r.sums(2, 3, {5, 10, 5, 1});
    r.update(2);
    EXPECT_FLOAT_EQ(r.measure(2, 1), .5f);
    EXPECT_FLOAT_EQ(r.measure(2, 2), -.25f);
    EXPECT_FLOAT_EQ(r.measure(2, 3), -.25f);
    EXPECT_FLOAT_EQ(m.elemstats[anchored].laststep, .5f);  // its displacement
}

TEST(FacetUpdate, GroupAnchoredElementsKeepTheirGroupMean) {
    // Items 1 and 2 form group-anchored group 1 at anchors .4 and -.4; their
    // steps are +1 and +.5, so the group moves back by its mean .75.
    FacetRun r;
    ModelArrays& m = r.a.arrays;
    m.facetcodes[2] = "G";
    m.facetmaxgroup[2] = 1;
    const float anchors[] = {.4f, -.4f};
    for (int i = 1; i <= 2; ++i) {
        const auto e = static_cast<std::size_t>(r.slot(2, i));
        m.elemstatus[e] = 1;
        m.elemgroup[e] = 1;
        m.elemmeasure[e] = anchors[i - 1];
        m.elemstats[e].anchorvalue = anchors[i - 1];
    }
    r.sums(2, 1, {4, 10, 5, 1});    // +1
    r.sums(2, 2, {4.5, 10, 5, 1});  // +.5
    r.sums(2, 3, {5, 10, 5, 1});
    r.update(2);
    EXPECT_NEAR(r.measure(2, 1), .4f + 1 - .75f, 1e-6);
    EXPECT_NEAR(r.measure(2, 2), -.4f + .5f - .75f, 1e-6);
    EXPECT_NEAR((r.measure(2, 1) + r.measure(2, 2)) / 2, 0.0f, 1e-6);  // the mean anchor
    // The free item is shifted by half the group's mean.
    EXPECT_NEAR(r.measure(2, 3), -.375f, 1e-6);
}

TEST(FacetUpdate, EstimatesBeyondHardwareAreHeldWithOneWarning) {
    FacetRun r;
    r.a.settings.hardware = 1;
    ModelArrays& m = r.a.arrays;
    m.elemmeasure[static_cast<std::size_t>(r.slot(1, 1))] = .9f;
    m.elemmeasure[static_cast<std::size_t>(r.slot(1, 2))] = -.9f;
    r.sums(1, 1, {9, 10, 5, 1});  // step 4, shrunk below 1 logit
    r.sums(1, 2, {1, 10, 5, 1});
    r.sums(1, 3, {5, 10, 5, 1});
    r.update(1);
    EXPECT_FLOAT_EQ(r.measure(1, 1), 1.0f);
    EXPECT_FLOAT_EQ(r.measure(1, 2), -1.0f);
    const std::string warning = "Warning (1)! Estimate out of range!  Facet 1 Element 1";
    const auto lines = r.reportlines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), warning), 1);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_TRUE(r.showedline(warning));
}

TEST(FacetUpdate, SummaryLineOnlyWithWriteIterations) {
    for (std::int16_t write : {std::int16_t{0}, std::int16_t{-1}}) {
        FacetRun r;
        r.a.settings.writeiteration = write;
        r.sums(1, 1, {3, 5, 2, 1});  // to 1
        r.sums(1, 2, {2, 5, 2, 1});  // stays 0
        r.sums(1, 3, {1, 5, 2, 1});  // to -1
        r.update(1);
        const auto lines = r.reportlines();
        if (write == 0) {
            EXPECT_TRUE(lines.empty());
        } else {
            // Mean 0, population S.D. sqrt(2/3) = .82, three elements.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], "Persons         Mean=    .00 S.D.=    .82 Count=     3");
        }
    }
}

// A facet of thousands of elements has its steps taken on every core before
// the loops; an anchored element's sums change in the first loop, so its
// second step (taken where group anchoring lets it move) must see them as
// changed: information 0, so the Newton step is the whole residual.
TEST(FacetUpdate, ALargeFacetTakesTheAnchoredElementsSecondStepFromItsChangedSums) {
    constexpr int items = 6000;
    FacetRun r(0, items);
    ModelArrays& m = r.a.arrays;
    m.facetcodes[2] = "G";
    m.facetmaxgroup[2] = 1;
    const float anchors[] = {.4f, -.4f};
    for (int i = 1; i <= 2; ++i) {  // group-anchored group 1, steps +1 and +.5 (mean .75)
        const auto e = static_cast<std::size_t>(r.slot(2, i));
        m.elemstatus[e] = 1;
        m.elemgroup[e] = 1;
        m.elemmeasure[e] = anchors[i - 1];
        m.elemstats[e].anchorvalue = anchors[i - 1];
    }
    r.sums(2, 1, {4, 10, 5, 1});
    r.sums(2, 2, {4.5, 10, 5, 1});
    const auto anchored = static_cast<std::size_t>(r.slot(2, 3));  // anchored alone at .5
    m.elemstatus[anchored] = 1;
    m.elemmeasure[anchored] = .5f;
    m.elemstats[anchored].anchorvalue = .5f;
    r.sums(2, 3, {4, 10, 5, 2});                                   // first step (4 - 5) / 2 reversed: +.5
    for (int i = 4; i <= items; ++i) r.sums(2, i, {5, 10, 5, 1});  // free, step 0
    r.update(2);
    // Its second step, with information 0: (4 - 5) / 1 reversed.
    EXPECT_FLOAT_EQ(m.elemstats[anchored].laststep, 1.0f);
    EXPECT_FLOAT_EQ(r.measure(2, 3), .5f);
    EXPECT_NEAR(r.measure(2, 1), .4f + 1 - .75f, 1e-6);
    EXPECT_NEAR(r.measure(2, 2), -.4f + .5f - .75f, 1e-6);
    // The free ones: half the anchored class's mean step (.25), then half
    // the group's mean (.375).
    EXPECT_NEAR(r.measure(2, 4), -.625f, 1e-6);
    EXPECT_NEAR(r.measure(2, items), -.625f, 1e-6);
}
