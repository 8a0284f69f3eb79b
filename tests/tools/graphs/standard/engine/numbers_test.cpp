// plotmill32's small number rules: the fixed-width text, the axis divisions
// and the tidy tick step, each a table of hand-worked cases.
#include <gtest/gtest.h>

#include "tools/graphs/standard/engine/axes.h"
#include "tools/graphs/standard/engine/fixedtext.h"

using namespace kelvor::plotmill32;

TEST(FixedText, RoundsHalfUpCutsAndMarksWhatDoesNotFit) {
    struct Case {
        float value;
        int width, decimals;
        const char* text;
    };
    const Case cases[] = {
        {3.14159f, 8, 2, "    3.14"},
        {-0.004f, 6, 2, "   .00"},  // rounds to zero: no minus sign, no zero before the point
        {-2.5f, 6, 0, "    -3"},    // the half goes away from zero
        {123456, 4, 0, "12E4"},
        {12345.678f, 6, 2, "12345."},  // the integer part fits: decimals cut
        {1234, 2, 0, "1*"},
        {0.5f, 2, 3, ".500"},  // width 2 with 3 decimals widens to 4
        {0.05f, 10, 2, "       .05"},
        {8, 5, 2, " 8.00"},
        {2.5f, -4, -1, " 2.5"},  // magnitudes of width and decimals
    };
    for (const Case& c : cases) EXPECT_EQ(fixedtext(c.value, c.width, c.decimals), c.text) << c.value;
}

TEST(AxisDivisions, DoubledUpToTwentyElseTheLargestDivisor) {
    const std::pair<float, float> cases[] = {{1, 16}, {3, 12},  {6, 12},  {10, 10}, {25, 5},
                                             {21, 7}, {30, 10}, {23, 10}, {0, 16},  {20, 20}};
    for (const auto& [range, divisions] : cases) EXPECT_EQ(axisdivisions(range), divisions) << range;
}

TEST(AxisDivisions, TickStepRaisedToATidyValue) {
    const std::pair<float, float> cases[] = {{3, 3},   {5, 5},    {6, 10},    {11, 20},    {47, 50},
                                             {50, 50}, {51, 100}, {120, 200}, {600, 1000}, {300, 300}};
    for (const auto& [step, tidy] : cases) EXPECT_EQ(tidystep(step), tidy) << step;
}
