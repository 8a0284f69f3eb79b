// The graph-type records and the axis set-up, on hand-set header ranges
// worked out by hand, and on the example's Scales file.
#include "tools/graphs/standard/engine/axes.h"

#include <gtest/gtest.h>

#include "tests/tools/graphs/lib/handoverfixtures.h"
#include "tests/tools/graphs/standard/engine/recordinghost.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/graphtypes.h"

using namespace kelvor::plotmill32;
using kelvor::plotmill32::test::RecordingHost;

namespace {

// Builds a state as if the header had been read with these range ends, then runs the start-up and
// the axis set-up on it. The largest item information is fixed at 1, so the tests that use it vary
// only the range and the user scale.
GraphState headerrange(float low, float high, float uscale = 1) {
    GraphState s;
    s.rlowvalueRel = low;
    s.rhighvalueRel = high;
    s.userscale = uscale;
    s.maxrinfo = 1;
    Starting(s);
    setaxesfromdata(s);
    return s;
}

}  // namespace

TEST(GraphTypes, StartingFillsNamesAndTitles) {
    GraphState s;
    Starting(s);
    EXPECT_EQ(s.actiontype, 1);  // nothing set it: clamped to 1
    EXPECT_EQ(s.xtype, 1);
    EXPECT_EQ(s.currentitem, 1);
    EXPECT_EQ(s.yhold[1].ycaption, "Category Probability Curves");
    EXPECT_EQ(s.yhold[7].ytitle, "Cumulative Probabilities");
    EXPECT_EQ(s.yhold[13].ycaption, "Non-uniform DIF Curves");
    // Types 10 to 13 are compared with the type whose y title they share, so a title changed for
    // one of a pair must be changed for the other.
    for (const auto& [a, b] : {std::pair{4, 10}, std::pair{8, 11}, std::pair{2, 12}, std::pair{2, 13}})
        EXPECT_EQ(s.yhold[static_cast<std::size_t>(a)].ytitle, s.yhold[static_cast<std::size_t>(b)].ytitle);
    EXPECT_EQ(s.yhold[0].ycaption, "");
    // 20 lies past the last graph type and is brought down to 13. The x axis type changes from 1
    // to 2 with it.
    s.actiontype = 20;
    Starting(s);
    EXPECT_EQ(s.actiontype, 13);
    EXPECT_EQ(s.xtype, 2);
}

TEST(AxisSetup, EssaysScalesFile) {
    RecordingHost host;
    GraphState s;
    ASSERT_EQ(test::readlines(kelvor::graphtest::essays("essays-scales-nocurves"), host, s), 0);
    Starting(s);
    setaxesfromdata(s);
    EXPECT_EQ(s.rlowI, -5);
    EXPECT_EQ(s.rhighI, 5);
    EXPECT_EQ(s.lowvalu, -9);  // -7 and 7 aligned to the step 3
    EXPECT_EQ(s.highvalued, 9);
    EXPECT_EQ(s.gridsteps, 198);  // 6 steps of 33
    // The width of one grid interval: the aligned range -9 to 9 is 18 wide and holds 18 / 3 = 6
    // steps of 33 intervals, so 18 / 198. The division is done in double and then narrowed, to
    // match the stored single exactly.
    EXPECT_EQ(s.colunits, static_cast<float>(18.0 / 198));
    EXPECT_EQ(s.xhold[1].xdivisions, 10);
    EXPECT_EQ(s.xhold[1].xlowvalue, -9);
    EXPECT_EQ(s.xhold[1].xhighshown, 5);
    EXPECT_EQ(s.empdivisions, 100);
    EXPECT_EQ(s.controls.SliderEmp.Min, 1);
    EXPECT_EQ(s.controls.SliderEmp.Max, 200);
    EXPECT_EQ(s.controls.SliderEmp.Value, 100);
    EXPECT_FALSE(s.busyvaluechanged);
    EXPECT_EQ(s.ytype, 8);
    // No test curves: types 9 to 11 and the absolute x axis keep only names.
    EXPECT_EQ(s.yhold[9].yhighvalue, 0);
    EXPECT_EQ(s.xhold[2].xhighvalue, 0);
    EXPECT_FALSE(s.controls.OptionButtonVisible);
}

TEST(AxisSetup, GridOfAHandWorkedRange) {
    // -3.2..2.7: whole -4..3, symmetric -4..4, margin 2: -6..6; label width
    // 3 + 3; step floor(17 / 6) = 2; 6 steps of 33 intervals.
    const GraphState s = headerrange(-3.2f, 2.7f);
    EXPECT_EQ(s.rlowI, -4);
    EXPECT_EQ(s.rhighI, 4);
    EXPECT_EQ(s.lowvalu, -6);
    EXPECT_EQ(s.highvalued, 6);
    EXPECT_EQ(s.gridsteps, 198);
    EXPECT_EQ(s.colunits, static_cast<float>(12.0 / 198));
    EXPECT_EQ(s.xhold[1].xdivisions, 16);  // 8 doubled
    // Given high to low, the header values themselves are exchanged.
    const GraphState reversed = headerrange(2.7f, -3.2f);
    // The exchange is written back to the header fields, so code that reads them after the set-up
    // finds them in rising order.
    EXPECT_EQ(reversed.rlowvalueRel, -3.2f);
    EXPECT_EQ(reversed.lowvalu, -6);
    // Wholly above 0: not made symmetric.
    const GraphState above = headerrange(1, 5);
    EXPECT_EQ(above.rlowI, 1);
    EXPECT_EQ(above.rhighI, 5);
    // User scale 10: margin 20, so -24..24; step floor(53 / 6) = 8 made 10.
    const GraphState wide = headerrange(-3.2f, 2.7f, 10);
    // With the step 10, the ends -24 and 24 move outward to the next multiples, -30 and 30. That
    // is 60 / 10 = 6 steps, so the grid again has 198 intervals.
    EXPECT_EQ(wide.lowvalu, -30);
    EXPECT_EQ(wide.highvalued, 30);
    EXPECT_EQ(wide.gridsteps, 198);
}

TEST(AxisSetup, WideSpansAreSpread) {
    struct Case {
        float low, high;
        std::int32_t rlowI, rhighI;
    };
    // The extra width is shared equally between both ends. For 10 to 36 the new width 40 exceeds
    // the span 26 by 14, so each end moves by 7, giving 3 and 43.
    const Case cases[] = {
        {10, 36, 3, 43},   // span 26: n 3, 40 wide
        {10, 34, 7, 37},   // span 24: n 2, 30 wide
        {10, 35, 8, 38},   // span 25: n 2 (half to even), 30 wide, 10 - 2.5 rounds to 8
        {10, 40, 10, 40},  // span 30 stays
        {10, 30, 10, 30},  // span 20 stays
    };
    for (const Case& c : cases) {
        const GraphState s = headerrange(c.low, c.high);
        EXPECT_EQ(s.rlowI, c.rlowI) << c.high - c.low;
        EXPECT_EQ(s.rhighI, c.rhighI) << c.high - c.low;
    }
}

TEST(AxisSetup, RandomnessAndTestCurveRanges) {
    // The expected tops fit the largest value rounded to the nearest whole number plus one: 2.3
    // gives 2 + 1 = 3 and 2.6 gives 3 + 1 = 4. The axis then has one division for each unit.
    for (const auto& [largest, top] : {std::pair{1.0f, 2.0f}, std::pair{2.3f, 3.0f}, std::pair{2.6f, 4.0f}}) {
        GraphState s;
        s.rlowvalueRel = -1;
        s.rhighvalueRel = 1;
        s.userscale = 1;
        s.maxrinfo = largest;
        setaxesfromdata(s);
        EXPECT_EQ(s.yhold[8].yhighvalue, top) << largest;
        EXPECT_EQ(s.yhold[8].ydivisions, static_cast<std::int32_t>(top)) << largest;
        EXPECT_EQ(s.yhold[8].yhighshown, top) << largest;
    }
    GraphState s;
    s.rlowvalueRel = -1;
    s.rhighvalueRel = 1;
    s.userscale = 1;
    s.maxrinfo = 1;
    s.tgraphpresent = 1;
    s.testpoints.resize(3, 3);
    const float points[3][3] = {{-2, 5, .5f}, {0, 3, 1.7f}, {2.5f, 1, .8f}};
    // The matrix counts rows and columns from 1 and the array from 0, hence the shifted indices.
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) s.testpoints.set(r, c, points[r - 1][c - 1]);
    s.maxtinfo = 2;
    s.trmaxrinfo = 1.4f;
    s.categs = 3;
    setaxesfromdata(s);
    EXPECT_EQ(s.yhold[9].ylowvalue, 1);  // falling scores: exchanged
    EXPECT_EQ(s.yhold[9].yhighvalue, 5);
    // The scores span 5 - 1 = 4 and get 4 divisions a unit, 16 in all; the top of 3 for type 10
    // gives 12 in the same way.
    EXPECT_EQ(s.yhold[9].ydivisions, 16);
    EXPECT_EQ(s.yhold[10].yhighvalue, 3);
    EXPECT_EQ(s.yhold[10].ydivisions, 12);
    EXPECT_EQ(s.yhold[11].yhighvalue, 2);
    EXPECT_EQ(s.yhold[11].ydivisions, 2);
    EXPECT_EQ(s.ytype, 11);
    // The first column runs from -2 to 2.5, and the ends are rounded outward to whole numbers, so
    // only the upper one moves, to 3.
    EXPECT_EQ(s.xhold[2].xlowvalue, -2);
    EXPECT_EQ(s.xhold[2].xhighvalue, 3);
    EXPECT_EQ(s.xhold[2].xhighshown, 3);
    EXPECT_EQ(s.xhold[2].xdivisions, 10);
    EXPECT_TRUE(s.controls.OptionButtonVisible && s.controls.OptionProbabilityButtonVisible);
}

TEST(AxisSetup, AbsoluteRecordWithAMargin) {
    GraphState s;
    s.dlow = -2.5f;
    s.dhigh = 1.2f;
    // The ends are rounded outward first, -2.5 to -3 and 1.2 to 2, and the margin 3 then widens
    // only the natural range, to -6 and 5. The shown range stays without the margin, and the 10
    // divisions are twice its width of 5.
    setabsolutex(s, 3);
    EXPECT_EQ(s.xhold[2].xlowvalue, -6);
    EXPECT_EQ(s.xhold[2].xhighvalue, 5);
    EXPECT_EQ(s.xhold[2].xlowshown, -3);
    EXPECT_EQ(s.xhold[2].xhighshown, 2);
    EXPECT_EQ(s.xhold[2].xdivisions, 10);
}
