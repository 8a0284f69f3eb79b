/*
 * Checks the text chart of a set of measures against results worked by hand. plain cuts each chart
 * line down to bare text for comparing, and chartaxis is tested by itself because its ends and
 * scale decide the column of each value.
 */
#include "analysis/bias/summarychart.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/core/boxcodes.h"

namespace kelvor {
namespace {

std::string plain(std::string line) {
    boxascii(line);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

TEST(SummaryChart, NineMeasures) {
    // The axis runs from -2 to 3 at 10 characters a unit, so -1.21 falls at 7.9, rounded to 8, and
    // 0.45 shares a column with 0.52. M stands at the mean, 0.36, with S one and Q two population
    // standard deviations (1.008) either side.
    const std::vector<double> values = {-1.21, -0.62, -0.30, 0.10, 0.40, 0.45, 0.52, 1.70, 2.20};
    std::vector<std::string> lines = summarychart("Logit:", values);
    for (std::string& l : lines) l = plain(l);
    const std::vector<std::string> expected = {
        "Logit:",
        "         1     1  1   1  12           1    1",
        " +--Q------+---S-----+---M-----+---S-----+---Q-----+",
        "-2        -1         0         1         2         3",
        "",
    };
    EXPECT_EQ(lines, expected);
}

TEST(SummaryChart, TallyDigitsReadDownwards) {
    std::vector<double> values(12, 0.5);
    values.push_back(0.0);
    const std::vector<std::string> lines = summarychart("t:", values);
    ASSERT_GE(lines.size(), 4u);
    // Axis 0..1, scale 80: 0.5 at position 40 (character 42), 0 at position 0.
    EXPECT_EQ(plain(lines[1]), std::string(41, ' ') + "1");
    EXPECT_EQ(plain(lines[2]), " 1" + std::string(39, ' ') + "2");
}

TEST(SummaryChart, NoValuesNoChart) { EXPECT_TRUE(summarychart("Bias/Interaction Size:", {}).empty()); }

TEST(SummaryChart, AxisScales) {
    struct Case {
        double low, high;
        double lowest, highest;
        float scale;
        int width;
    };
    // A span of 18 allows 80 / 18 = 4.4 characters a unit, held to 4, hence width 72. Equal ends
    // are moved apart by 1 each way, and 170 * 0.25 = 42.5 is cut to 42.
    const Case cases[] = {
        {0.3, 2.7, 0, 3, 20, 60},    {-9, 9, -9, 9, 4, 72},        {12, 47, 10, 50, 2, 80},
        {2, 2, 1, 3, 40, 80},        {-0.4, 0.4, -1, 1, 40, 80},   {0, 170, 0, 170, 0.25f, 42},
        {-8, 8, -8, 8, 5, 80},       {-20, 20, -20, 20, 2, 80},   {0, 16, 0, 20, 4, 80},
    };
    for (const Case& c : cases) {
        const ChartAxis x = chartaxis(c.low, c.high);
        EXPECT_EQ(x.lowest, c.lowest) << c.low << " " << c.high;
        EXPECT_EQ(x.highest, c.highest) << c.low << " " << c.high;
        EXPECT_EQ(x.scale, c.scale) << c.low << " " << c.high;
        EXPECT_EQ(x.width, c.width) << c.low << " " << c.high;
    }
}

}  // namespace
}  // namespace kelvor
