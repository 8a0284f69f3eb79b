// The model curves of the current item over a small hand-set grid: the row
// layout, values worked out by hand, the natural y ranges of types 2, 4 and
// 5, and the wrap of the current item.
#include "tools/graphs/standard/engine/curvegrid.h"

#include <cmath>
#include <gtest/gtest.h>

#include "tests/tools/graphs/standard/engine/itemscales.h"
#include "tests/tools/graphs/standard/engine/recordinghost.h"
#include "tools/graphs/standard/engine/graphstate.h"

using namespace kelvor::plotmill32;
using kelvor::plotmill32::test::items;
using kelvor::plotmill32::test::RecordingHost;

namespace {

constexpr double kTolerance = 1e-6;

}  // namespace

TEST(CurveGrid, BuiltinFormHasNoThresholdRows) {
    GraphState s = items(1, {0});
    s.variant = &builtinvariant();
    RecordingHost host;
    recomputemodelcurves(host, s, 4, -1);
    // Rows 2-3 probabilities, 4 score, 5 cumulative, 6 information, 7-8
    // category information, 9 conditional; nothing after them.
    EXPECT_EQ(s.igraphrows, 9);
    EXPECT_EQ(s.igraphlow[7], 10);
    EXPECT_EQ(s.igraphhigh[7], 9);
    EXPECT_EQ(s.igraphdata(3, 4), .5f);
}

TEST(CurveGrid, DichotomousItem) {
    GraphState s = items(1, {0});
    RecordingHost host;
    recomputemodelcurves(host, s, 4, -1);
    EXPECT_EQ(s.igraphrows, 11);
    EXPECT_EQ(s.igraphpoints, 5);
    const std::array<std::int32_t, 9> low = {0, 2, 4, 5, 6, 7, 9, 10, 11}, high = {0, 3, 4, 5, 6, 8, 9, 11, 11};
    EXPECT_EQ(s.igraphlow, low);
    EXPECT_EQ(s.igraphhigh, high);
    // At the threshold: even odds.
    EXPECT_EQ(s.igraphdata(3, 1), 0);
    EXPECT_EQ(s.igraphdata(3, 2), .5f);
    EXPECT_EQ(s.igraphdata(3, 4), .5f);    // expected score
    EXPECT_EQ(s.igraphdata(3, 6), .25f);   // information
    EXPECT_EQ(s.igraphdata(3, 7), .125f);  // category information V·P
    // One logit above: P1 = 1 / (1 + e^-1).
    const double p1 = 1 / (1 + std::exp(-1.0));
    EXPECT_NEAR(s.igraphdata(4, 3), p1, kTolerance);
    EXPECT_NEAR(s.igraphdata(4, 5), 1 - p1, kTolerance);   // cumulative = P0
    EXPECT_NEAR(s.igraphdata(4, 9), p1, kTolerance);       // conditional = P1
    EXPECT_NEAR(s.igraphdata(4, 10), 1 - p1, kTolerance);  // Thurstone pair
    EXPECT_NEAR(s.igraphdata(4, 11), p1, kTolerance);
    EXPECT_EQ(s.maxinfo, 1);
    EXPECT_EQ(s.yhold[4].yhighvalue, 1);
    EXPECT_EQ(s.yhold[4].ydivisions, 4);
    EXPECT_EQ(s.yhold[2].ylowvalue, 0);
    EXPECT_EQ(s.yhold[2].yhighvalue, 1);
    EXPECT_EQ(s.yhold[2].ydivisions, 4);
    EXPECT_EQ(s.ytype, 4);
    EXPECT_EQ(host.replots, std::vector<std::int32_t>{-1});
}

TEST(CurveGrid, RatingScaleValues) {
    // Thresholds -1 and 1 at 0 logits: terms 1, e, 1.
    GraphState s = items(1, {-1, 1});
    RecordingHost host;
    recomputemodelcurves(host, s, 1, 0);
    const double e = std::exp(1.0), p0 = 1 / (2 + e), p1 = e / (2 + e);
    EXPECT_NEAR(s.igraphdata(3, 2), p0, kTolerance);
    EXPECT_NEAR(s.igraphdata(3, 3), p1, kTolerance);
    EXPECT_NEAR(s.igraphdata(3, 5), 1, kTolerance);                // expected score
    EXPECT_NEAR(s.igraphdata(3, 6), p0, kTolerance);               // cumulative of 0
    EXPECT_NEAR(s.igraphdata(3, 7), p0 + p1, kTolerance);          // cumulative of 0..1
    EXPECT_NEAR(s.igraphdata(3, 8), p1 + 4 * p0 - 1, kTolerance);  // information
    EXPECT_NEAR(s.igraphdata(3, 12), e / (1 + e), kTolerance);     // P1 given 0 or 1
    EXPECT_EQ(s.igraphrows, 17);
}

TEST(CurveGrid, InactiveCategoryAndBottomCategory) {
    GraphState s = items(1, {-1, 0, 1, 2, 3}, 1);
    s.anchors.set(1, 2, 0);
    RecordingHost host;
    recomputemodelcurves(host, s, 2, 0);
    for (std::int32_t i = 1; i <= 5; ++i) {
        EXPECT_EQ(s.igraphdata(i, s.igraphlow[1] + 2), 0);
        EXPECT_EQ(s.igraphdata(i, s.igraphlow[6] + 1), -1);  // 2 given 1 or 2
        EXPECT_EQ(s.igraphdata(i, s.igraphlow[6] + 2), -1);  // 3 given 2 or 3
        EXPECT_GE(s.igraphdata(i, s.igraphlow[2]), 1);
        EXPECT_LE(s.igraphdata(i, s.igraphlow[2]), 6);
    }
    EXPECT_EQ(s.yhold[2].ylowvalue, 1);
    EXPECT_EQ(s.yhold[2].yhighvalue, 6);
    EXPECT_EQ(s.yhold[2].ydivisions, 5);
    EXPECT_EQ(s.igraphrows, 35);
}

TEST(CurveGrid, InformationAxis) {
    GraphState s;
    EXPECT_EQ(informationaxis(s, 5, 3.2f), 4);
    EXPECT_EQ(s.yhold[5].ydivisions, 4);
    EXPECT_EQ(s.yhold[5].yhighshown, 4);
    EXPECT_EQ(informationaxis(s, 5, 2.5f), 3);
    EXPECT_EQ(s.yhold[5].ydivisions, 12);
    // The same range again keeps a range the user set.
    s.yhold[5].yhighshown = 2;
    EXPECT_EQ(informationaxis(s, 5, 3), 3);
    EXPECT_EQ(s.yhold[5].yhighshown, 2);
}

TEST(CurveGrid, CurrentItemWrapsAndTheAbsoluteAxisShifts) {
    GraphState s = items(20, {0});
    RecordingHost host;
    s.currentitem = 21;
    recomputemodelcurves(host, s, 1, 0);
    EXPECT_EQ(s.currentitem, 1);
    s.currentitem = 0;
    recomputemodelcurves(host, s, 1, 0);
    EXPECT_EQ(s.currentitem, 20);
    // Measures in logits, the axis in user units: |Uscale| × the item's measure.
    s.userscale = -2;
    s.dlogit.set(20, .5f);
    s.xabsolutebutton = 1;
    recomputemodelcurves(host, s, 2, 0);
    EXPECT_EQ(s.igraphdata(1, 1), -1);  // -2 units = -1 logit, shifted by 1 unit
    EXPECT_EQ(s.igraphdata(5, 1), 3);
    EXPECT_EQ(host.replottype, 2);
}

TEST(CurveGrid, NoItemsEndTheProgram) {
    GraphState s = items(0, {});
    RecordingHost host;
    try {
        recomputemodelcurves(host, s, 1, 0);
        ADD_FAILURE() << "no end";
    } catch (const EndProgram& end) {
        EXPECT_EQ(end.status, 1);
    }
    EXPECT_EQ(host.boxes, std::vector<std::string>{
                              "Please report this bug to the Kelvor developers: cratemij:0 catmaxij:0 fcountji:1"});
}

TEST(CurveGrid, PoissonScaleTakesTheDiscriminationAsC0InTheBuiltinForm) {
    // A Poisson scale with top 2, probabilities sized to 0..3, at 0 logits.
    GraphState s = items(1, {0, 0});
    s.modeltypes.set(1, 2);
    s.thresholds.set(1, 0, 1);  // discrimination 1
    s.pointprobabilities.assign(4, 0.0);
    RecordingHost host;

    // c0 = 1: terms 1/k! over 0..3 (1, 1, 1/2, 1/6, sum 8/3), and the
    // closed-form expected score e^0 = 1 in place of their mean 15/16;
    // variance (1·3/8 + 4·3/16 + 9·1/16) − 1² = 11/16.
    s.variant = &builtinvariant();
    recomputemodelcurves(host, s, 1, 0);
    EXPECT_NEAR(s.igraphdata(3, s.igraphlow[1]), 3.0 / 8, kTolerance);
    EXPECT_NEAR(s.igraphdata(3, s.igraphlow[1] + 1), 3.0 / 8, kTolerance);
    EXPECT_NEAR(s.igraphdata(3, s.igraphlow[1] + 2), 3.0 / 16, kTolerance);
    EXPECT_NEAR(s.igraphdata(3, s.igraphlow[2]), 1, kTolerance);
    EXPECT_NEAR(s.igraphdata(3, s.igraphlow[4]), 11.0 / 16, kTolerance);
    // One logit up: terms e^k/k!, the expected score e itself.
    const double e = std::exp(1.0), sum = 1 + e + e * e / 2 + e * e * e / 6;
    EXPECT_NEAR(s.igraphdata(4, s.igraphlow[1] + 2), e * e / 2 / sum, kTolerance);
    EXPECT_NEAR(s.igraphdata(4, s.igraphlow[2]), e, 1e-5);

    // plotmill32 takes the c0 its file carries just the same; a c0 of 0
    // would give equal terms at 0 logits (.25 each) and their mean 1.5.
    s.variant = &plotmill32variant();
    recomputemodelcurves(host, s, 1, 0);
    EXPECT_NEAR(s.igraphdata(3, s.igraphlow[1]), 3.0 / 8, kTolerance);
    EXPECT_NEAR(s.igraphdata(3, s.igraphlow[2]), 1, kTolerance);
    s.thresholds.set(1, 0, 0);
    recomputemodelcurves(host, s, 1, 0);
    EXPECT_NEAR(s.igraphdata(3, s.igraphlow[1]), .25, kTolerance);
    EXPECT_NEAR(s.igraphdata(3, s.igraphlow[2]), 1.5, kTolerance);
}

TEST(CurveGrid, BuiltinFormHasNoConsistencyMessage) {
    // Tables that disagree are a subscript fault for the failure service,
    // never plotmill32's box that ends the program.
    GraphState s = items(0, {});
    s.variant = &builtinvariant();
    RecordingHost host;
    try {
        recomputemodelcurves(host, s, 1, 0);
        ADD_FAILURE() << "no fault";
    } catch (const Fault& f) {
        EXPECT_EQ(faulttext(f), "probcj2 3 : 9 Subscript out of range");
    }
    EXPECT_TRUE(host.boxes.empty());
}
