// The output-specifications form's write-back.
#include "analysis/dialogs/specchoices.h"

#include <cmath>
#include <gtest/gtest.h>

#include "analysis/core/defaults.h"
#include "tests/analysis/core/storetest.h"

using namespace kelvor;

namespace {

// Facets 1 (elements 1-2, positive) and 2 (elements 3-4, negative).
struct SpecRun : test::StoreRun {
    // Slot 0 of the facet and element vectors stands empty because both count from 1. A facet's
    // flag is -1 when positive and 0 when negative. The two elements of each facet have opposite
    // measures, so turning a facet shows as a sign change in its own pair.
    SpecRun() {
        setdefaults(a);
        layout({2, 2}, {1, 2});
        a.arrays.positive = {0, -1, 0};
        a.arrays.elemmeasure = {0, 1, -1, 2, -2};
        a.arrays.elemstats.assign(5, ElementStats{});
        a.settings.uscale = 1;
    }
};

TEST(SpecForm, LoadShowsFacetLists) {
    SpecRun r;
    r.layout({1, 1, 1}, {1, 2, 3});
    // Facets 1 and 3 carry -1 and so go to the positive list; facet 2 carries 0 and goes to the
    // negative one.
    r.a.arrays.positive = {0, -1, 0, -1};
    const SpecChoices c = specload(r.a.settings, r.a.arrays);
    EXPECT_EQ(c.positive, "1, 3");
    EXPECT_EQ(c.negative, "2");
}

TEST(SpecForm, JuxtaposeAndDecimals) {
    // The sign is dropped and halves go to the even neighbour: -2.5 becomes 2 and 3.5 becomes 4.
    // Text without a number stores 0, and 1e9 is held at the 16-bit maximum.
    const std::pair<const char*, std::int16_t> cases[] = {{"-2.5", 2}, {"3.5", 4}, {"x", 0}, {"1e9", 32767}};
    for (const auto& [typed, stored] : cases) {
        SpecRun r;
        SpecChoices c = specload(r.a.settings, r.a.arrays);
        c.juxtapose = typed;
        c.udecimals = typed;
        specapply(r.a.settings, r.a.report, r.a.arrays, c);
        EXPECT_EQ(r.a.settings.juxtapose, stored) << typed;
        EXPECT_EQ(r.a.settings.udecimals, stored) << typed;
    }
}

TEST(SpecForm, UscaleZeroOrNegativeIgnored) {
    for (const char* typed : {"0", "-3", "abc"}) {
        SpecRun r;
        r.a.settings.uscale = 1;
        SpecChoices c = specload(r.a.settings, r.a.arrays);
        c.uscale = typed;
        specapply(r.a.settings, r.a.report, r.a.arrays, c);
        EXPECT_EQ(r.a.settings.uscale, 1.0f) << typed;
    }
    SpecRun r;
    SpecChoices c = specload(r.a.settings, r.a.arrays);
    c.uscale = "10";
    specapply(r.a.settings, r.a.report, r.a.arrays, c);
    EXPECT_EQ(r.a.settings.uscale, 10.0f);
    EXPECT_EQ(r.a.arrays.elemmeasure[1], 1.0f);  // measures stay in logits
    // From a reversed scale (-2) to 4: Table 8's range, in user units, turns
    // and keeps its low end first.
    SpecRun t;
    // The factor is 4 / -2 = -2, so -5.68 becomes 11.36 and 5.28 becomes -10.56. The ends then
    // have to change places, or the range would run from high to low.
    t.a.settings.uscale = -2;
    t.a.report.curvelow = -5.68f;
    t.a.report.curvehigh = 5.28f;
    SpecChoices d = specload(t.a.settings, t.a.arrays);
    d.uscale = "4";
    specapply(t.a.settings, t.a.report, t.a.arrays, d);
    EXPECT_FLOAT_EQ(t.a.report.curvelow, -10.56f);
    EXPECT_FLOAT_EQ(t.a.report.curvehigh, 11.36f);
}

TEST(SpecForm, OrientationChangesOnce) {
    SpecRun r;
    SpecChoices c = specload(r.a.settings, r.a.arrays);
    c.positive = "";
    // Facet 1 turns from positive to negative, which flips elements 1 and 2. Facet 2 was negative
    // already, so elements 3 and 4 keep their signs.
    c.negative = "1, 2";
    specapply(r.a.settings, r.a.report, r.a.arrays, c);
    EXPECT_EQ(r.a.arrays.positive[1], 0);
    EXPECT_EQ(r.a.arrays.elemmeasure, (std::vector<float>{0, -1, 1, 2, -2}));
    specapply(r.a.settings, r.a.report, r.a.arrays, specload(r.a.settings, r.a.arrays));  // OK again without changes
    EXPECT_EQ(r.a.arrays.elemmeasure, (std::vector<float>{0, -1, 1, 2, -2}));
    // The second number is too large for any facet and has no effect. Facet 1 is in neither list
    // and stays negative, so no measure moves.
    c.positive = "2, 99999999999999999999";
    c.negative = "2";  // named in both lists: negative
    specapply(r.a.settings, r.a.report, r.a.arrays, c);
    EXPECT_EQ(r.a.arrays.positive[2], 0);
    EXPECT_EQ(r.a.arrays.elemmeasure, (std::vector<float>{0, -1, 1, 2, -2}));
    // With facet 2 now only in the positive list, elements 3 and 4 flip, while facet 1's pair
    // stays as the first write-back left it.
    c.negative = "";
    specapply(r.a.settings, r.a.report, r.a.arrays, c);
    EXPECT_EQ(r.a.arrays.positive[2], -1);
    EXPECT_EQ(r.a.arrays.elemmeasure, (std::vector<float>{0, -1, 1, -2, 2}));
}

TEST(SpecForm, StandardErrorsRoundTrip) {
    SpecRun r;
    // Real errors grow by the square root of the infit, but only when it is above 1: 0.5 x sqrt(4)
    // = 1.0, while the infit of 0.5 leaves 0.3 alone.
    r.a.arrays.elemstats[1].infit = 4;
    r.a.arrays.elemstats[1].se = 0.5f;
    r.a.arrays.elemstats[2].infit = 0.5f;
    r.a.arrays.elemstats[2].se = 0.3f;
    r.a.settings.standarderror = 0;
    SpecChoices c = specload(r.a.settings, r.a.arrays);
    c.realerrors = true;
    specapply(r.a.settings, r.a.report, r.a.arrays, c);
    EXPECT_FLOAT_EQ(r.a.arrays.elemstats[1].se, 1.0f);
    EXPECT_FLOAT_EQ(r.a.arrays.elemstats[2].se, 0.3f);
    EXPECT_EQ(r.a.settings.standarderror, -1);
    // Switching back divides by the same factor, 1.0 / 2 = 0.5, so the infit must not change
    // between the two calls.
    c.realerrors = false;
    specapply(r.a.settings, r.a.report, r.a.arrays, c);
    EXPECT_FLOAT_EQ(r.a.arrays.elemstats[1].se, 0.5f);
    EXPECT_EQ(r.a.settings.standarderror, 0);
}

TEST(SpecForm, TitleAsciiBoxesAndSwitches) {
    SpecRun r;
    r.a.settings.ascii = choiceof<TextForm>("Q");
    SpecChoices c = specload(r.a.settings, r.a.arrays);
    // A setting made from a letter such as Q still gives the form a definite choice, Y.
    EXPECT_EQ(c.ascii, 'Y');
    c.title = "New title";
    c.ascii = 'W';
    c.boxes = true;
    c.lefthand = true;
    specapply(r.a.settings, r.a.report, r.a.arrays, c);
    EXPECT_EQ(r.a.settings.title, "New title");
    EXPECT_EQ(lettertext(r.a.settings.ascii), "W");
    EXPECT_EQ(lettertext(r.a.settings.boxshow), "Y");
    // Switches are stored as -1 for on, as with the standard error setting above, not as 1.
    EXPECT_EQ(r.a.settings.lefthand, -1);
}

}  // namespace
