/*
 * Checks two helpers that change their arguments in place: one cleans a proposed title and names
 * the current chart sheet from it, the other rounds the two ends of an axis outward. The naming
 * tests add a worksheet first and set state.chart before the call, so the chart sheet is at index
 * 1. The rounding tests compare floats exactly.
 */
#include "tools/sheetlink/chartsheets.h"

#include <gtest/gtest.h>

#include "tests/tools/sheetlink/recordinghost.h"

namespace kelvor::sheetlink {
namespace {

// Each of ":", "[", "]" and "/" becomes "."; the sheet takes at most two words and 31 characters
// of the result. In "One  Two" the second word is the empty one between the two spaces.
struct ValidateCase {
    std::string proposed, sheetname, cleaned;
};

TEST(SheetlinkValidate, NamesTheChartSheetWithTwoCleanWords) {
    const std::string forty(40, 'W');
    const ValidateCase cases[] = {
        {"Rater: Panel [2]/C", "Rater. Panel", "Rater. Panel .2..C"},
        {"DIF: Group [A]/B", "DIF. Group", "DIF. Group .A..B"},
        {"   ", "Chart1", "   "},
        {forty, std::string(31, 'W'), forty},
        {"One  Two", "One", "One  Two"},
    };
    for (const ValidateCase& c : cases) {
        auto state = test::freshstate();
        state.book.addworksheet("Worksheet");
        state.chart = state.book.addchartsheet();
        std::string name = c.proposed;
        namechartsheet(state, name);
        EXPECT_EQ(state.book.sheets[1].name, c.sheetname) << c.proposed;
        EXPECT_EQ(name, c.cleaned) << c.proposed;
    }
}

// Names are compared without regard to case, so "worksheet" clashes with "Worksheet".
TEST(SheetlinkValidate, TakenNameKeepsChartN) {
    auto state = test::freshstate();
    state.book.addworksheet("Worksheet");
    state.chart = state.book.addchartsheet();
    std::string name = "worksheet";
    namechartsheet(state, name);
    EXPECT_EQ(state.book.sheets[1].name, "Chart1");
    state.chart = state.book.addchartsheet();
    EXPECT_EQ(state.book.sheets[2].name, "Chart2");
}

struct AxisCase {
    float top, bottom, newtop, newbottom;
};

// The step is the power of ten in the span: 250 - 10 = 240 gives 100, so the ends become 300 and
// 0. Ends given in reverse order, as 2 and 3, stay unchanged.
TEST(SheetlinkAxisRound, RoundsOutwardToAPowerOfTen) {
    const AxisCase cases[] = {
        {3.7f, 1.2f, 4, 1},
        {250, 10, 300, 0},
        {0.83f, -0.41f, 1, -1},
        {0.35f, 0.05f, 0.4f, 0},
        {-2.3f, -5.7f, -2, -6},
        {5, 5, 6, 4},
        {2.5f, 2.5f, 3, 2},
        {3.7f, 0.2f, 4, 0},
        {-0.5f, -3.2f, 0, -4},
        {0.37f, 0.02f, 0.4f, 0},
        {25, 15, 30, 10},
        {2, 3, 2, 3},
        // Ends that meet on a step move one step apart.
        {1, 1, 2, 0},
        {0, 0, 1, -1},
        {-3, -3, -2, -4},
    };
    for (const AxisCase& c : cases) {
        float top = c.top, bottom = c.bottom;
        axisround(top, bottom);
        EXPECT_EQ(top, c.newtop) << c.top << " " << c.bottom;
        EXPECT_EQ(bottom, c.newbottom) << c.top << " " << c.bottom;
    }
}

TEST(SheetlinkAxisRound, SingleFourTenthsRoundsUpAtOneDecimal) {
    // span 0.4 - 0.1 gives p = -1; 0.4f lies a hair above 0.4.
    float top = 0.4f, bottom = 0.1f;
    axisround(top, bottom);
    EXPECT_EQ(top, 0.5f);
    EXPECT_EQ(bottom, 0.1f);
}

// A span of exactly 10 already takes step 10; step 1 would leave 13 and 3.
TEST(SheetlinkAxisRound, SpanOfTenUsesTens) {
    float top = 13, bottom = 3;
    axisround(top, bottom);
    EXPECT_EQ(top, 20);
    EXPECT_EQ(bottom, 0);
}

}  // namespace
}  // namespace kelvor::sheetlink
