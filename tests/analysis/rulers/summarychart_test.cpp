/*
 * Checks the text histograms drawn for the measures and statistics of a facet, from the axis under
 * one chart up to the whole summary table. The axis tests call chartaxis alone. The ChartLines
 * tests give chartlines a column and compare the rows that come back, in the order title, tallies,
 * axis, labels, blank line; rangevalues set the axis and values are tallied on it. The summary
 * tests run facetsummaries or summarychart on a small analysis built by hand and read the report
 * back as lines.
 */
#include "analysis/rulers/summarychart.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "common/textutil.h"
#include "tests/analysis/core/table7fixture.h"

using namespace kelvor;
using namespace kelvor::test;

namespace {

// A data range and the axis expected from it. In these rows width is scale times (highest -
// lowest), rounded to a whole number and at most 80: 0.3 to 2.7 widens to 0 to 3, and 3 units at
// 20 positions give 60.
struct AxisCase {
    double low, high;
    std::int64_t lowest, highest;
    double scale;
    std::int32_t width;
};

class ChartAxisTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(ChartAxisTest, EndsScaleAndWidth) {
    const AxisCase& c = GetParam();
    const ChartAxis x = chartaxis(c.low, c.high);
    EXPECT_EQ(x.lowest, c.lowest);
    EXPECT_EQ(x.highest, c.highest);
    EXPECT_DOUBLE_EQ(x.scale, c.scale);
    EXPECT_EQ(x.width, c.width);
}

INSTANTIATE_TEST_SUITE_P(Rules, ChartAxisTest,
                         ::testing::Values(AxisCase{0.3, 2.7, 0, 3, 20, 60},     // mean-squares
                                           AxisCase{2, 2, 1, 3, 40, 80},         // one value w: w-1..w+1
                                           AxisCase{-0.4, 0.2, -1, 1, 40, 80},   // n = 2
                                           AxisCase{0.1, 0.9, 0, 1, 80, 80},     // n = 1
                                           AxisCase{-9, 9, -9, 9, 4, 72},        // both ends within 10: kept
                                           AxisCase{12, 47, 10, 50, 2, 80},      // widened to tens
                                           AxisCase{-1.21, 2.2, -2, 3, 10, 50},  // n = 5
                                           AxisCase{-8, 9, -8, 9, 4, 68},        // 2.5 becomes 4
                                           AxisCase{0, 170, 0, 170, 0.25, 42},   // 42.5 to the even 42
                                           AxisCase{0, 80, 0, 80, 1, 80},
                                           AxisCase{0, 81, 0, 90, 0.5, 45},  // 81 is widened to 90
                                           AxisCase{-0.4, 0.4, -1, 1, 40, 80}, AxisCase{-8, 8, -8, 8, 5, 80},
                                           AxisCase{-20, 20, -20, 20, 2, 80}, AxisCase{0, 16, 0, 20, 4, 80}));

std::vector<std::string> asciilines(const ChartColumn& c) {
    std::vector<std::string> out;
    for (std::string l : chartlines(c)) out.push_back(rtrimblanks(ascii(l)));
    return out;
}

TEST(ChartLines, TheDocumentedExample) {
    ChartColumn c;
    c.title = "Logit:";
    c.rangevalues = {-1.21, -0.62, -0.30, 0.10, 0.40, 0.45, 0.52, 1.70, 2.20};
    c.values = c.rangevalues;
    const std::vector<std::string> expected = {
        "Logit:",
        "         1     1  1   1  12           1    1",
        " +--Q------+---S-----+---M-----+---S-----+---Q-----+",
        "-2        -1         0         1         2         3",
        "",
    };
    EXPECT_EQ(asciilines(c), expected);
    // Rows and axis are width + 2 long, the label line width + 10.
    const std::vector<std::string> raw = chartlines(c);
    EXPECT_EQ(raw[1].size(), 52u);
    EXPECT_EQ(raw[2].size(), 52u);
    EXPECT_EQ(raw[3].size(), 60u);
}

TEST(ChartLines, MeanSquaresTickAtTwentyTwoAndFortyTwo) {
    ChartColumn c;
    c.title = "Infit MnSq:";
    c.rangevalues = {0.3, 2.7};
    c.values = {};
    const std::vector<std::string> lines = asciilines(c);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], " 0                   1                   2                   3");
    // One blank leads the row and a unit takes 20 positions, so the ticks are at indexes 21 and
    // 41, which are columns 22 and 42 counted from 1.
    EXPECT_EQ(lines[3][21], '1');
    EXPECT_EQ(lines[3][41], '2');
}

TEST(ChartLines, EqualValuesCountAtTheMiddleAndTalliesReadDownwards) {
    ChartColumn c;
    c.title = "Count:";
    // Twelve equal values give an axis from 4 to 6 with 40 positions per unit, so 5.0 stands at
    // index 1 + 40 = 41. The count 12 is written with its tens digit in the upper row.
    c.rangevalues = std::vector<double>(12, 5.0);
    c.values = c.rangevalues;
    const std::vector<std::string> lines = asciilines(c);
    ASSERT_EQ(lines.size(), 6u);  // two tally rows for 12
    EXPECT_EQ(lines[1], std::string(41, ' ') + "1");
    EXPECT_EQ(lines[2], std::string(41, ' ') + "2");
    // S.D. 0: M overwrites S and Q at position 40.
    EXPECT_EQ(lines[3][41], 'M');
    EXPECT_EQ(lines[3].find_first_of("SQ"), std::string::npos);
}

TEST(ChartLines, NoRangeValueWritesNothingAndNoValueLeavesOneBlankRow) {
    ChartColumn empty;
    empty.title = "Fair:";
    EXPECT_TRUE(chartlines(empty).empty());
    ChartColumn c;
    c.title = "Logit:";
    c.rangevalues = {-1.5, 1.5};
    const std::vector<std::string> lines = asciilines(c);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "");
    // The axis from -2 to 2 fills a row of 82 characters, one blank and 81 positions, so the
    // middle index 41 is the place of 0.
    EXPECT_EQ(lines[2][lines[2].size() / 2], 'M');  // mean taken as 0
}

TEST(ChartLines, HugeAndNonFiniteValuesStayBoundedAndNumeric) {
    ChartColumn c;
    c.title = "Measure:";
    c.rangevalues = {-1e30, 1e30, std::nan(""), std::numeric_limits<double>::infinity()};
    c.values = c.rangevalues;
    const std::vector<std::string> lines = chartlines(c);
    ASSERT_EQ(lines.size(), 5u);
    for (const std::string& l : lines) {
        EXPECT_EQ(asciilower(l).find("nan"), std::string::npos) << l;
        EXPECT_EQ(asciilower(l).find("inf"), std::string::npos) << l;
        EXPECT_LE(l.size(), 90u);
    }
}

// Three facets; facet 2 has no present element.
struct SummaryFixture : Table7Fixture {
    SummaryFixture() {
        build({"Persons", "Nobody", "Items"}, {{1, 1, "Al", 1, 0.5f, measured(3, 4, 0.5f, 1.1f, 0.3, 0.9f, -0.2f)},
                                               {1, 2, "Bo", 1, -0.5f, measured(2, 4, 0.5f, 0.8f, -0.4, 1.2f, 0.5f)},
                                               {3, 1, "Q1", -1, 0.0f, measured(5, 8, 0.4f, 1.0f, 0.0, 1.0f, 0.0f)}});
        a.arrays.labelwidth[2] = 0;
    }
    // Chart titles are recognised by their closing colon, so another report line ending in one
    // would be taken for a title.
    std::vector<std::string> titles() {
        std::vector<std::string> out;
        for (const std::string& l : lines())
            if (!l.empty() && l.back() == ':') out.push_back(l);
        return out;
    }
};

TEST(FacetSummaries, NumbersKeepTheirGapsAndYesGivesFiveCharts) {
    SummaryFixture f;
    f.a.settings.barchart = 1;
    facetsummaries(f.report, f.a.settings, f.a.arrays, f.a.report);
    const std::vector<std::string> lines = f.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Table 6.1  Persons Facet Summary."), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Table 6.3  Items Facet Summary."), lines.end());
    for (const std::string& l : lines) EXPECT_EQ(l.find("Table 6.2"), std::string::npos);
    const std::vector<std::string> five = {"Logit:", "Infit MnSq:", "Outfit MnSq:", "Infit ZStd:", "Outfit ZStd:"};
    std::vector<std::string> expected = five;
    expected.insert(expected.end(), five.begin(), five.end());
    EXPECT_EQ(f.titles(), expected);
}

// uscale decides the first title: 1 gives Logit:, while 10 and -1 give Measure:. ptbiserial
// decides the last one, and N leaves it out.
struct BarchartCase {
    std::string ptbiserial;
    float uscale;
    std::vector<std::string> titles;
};

class BarchartAllTest : public ::testing::TestWithParam<BarchartCase> {};

TEST_P(BarchartAllTest, TitlesInOrder) {
    const BarchartCase& c = GetParam();
    SummaryFixture f;
    f.a.settings.barchart = 2;
    f.a.settings.ptbiserial = choiceof<PointCorrelation>(c.ptbiserial);
    f.a.settings.uscale = c.uscale;
    summarychart(f.report, f.a.settings, f.a.arrays, 1, 2, 1);
    EXPECT_EQ(f.titles(), c.titles);
}

// Nine titles common to the variants. titlesof puts the title of the measure in front, which makes
// ten, and a correlation title behind them if there is one.
const std::vector<std::string> kTen = {
    "S.E.:", "Infit MnSq:", "Outfit MnSq:", "Infit ZStd:", "Outfit ZStd:", "Count:", "Raw:", "Average:", "Fair:"};

std::vector<std::string> titlesof(const std::string& first, const std::string& last) {
    std::vector<std::string> t{first};
    t.insert(t.end(), kTen.begin(), kTen.end());
    if (!last.empty()) t.push_back(last);
    return t;
}

INSTANTIATE_TEST_SUITE_P(Variants, BarchartAllTest,
                         ::testing::Values(BarchartCase{"N", 1, titlesof("Logit:", "")},
                                           BarchartCase{"Y", 1, titlesof("Logit:", "PtBis:")},
                                           BarchartCase{"I", 1, titlesof("Logit:", "PtBisI:")},
                                           BarchartCase{"M", 10, titlesof("Measure:", "PtMea:")},
                                           BarchartCase{"M", -1, titlesof("Measure:", "PtMea:")}));

TEST(FacetSummaries, AllEqualOneElementAndExtremeMeasuresGiveNoNaN) {
    Table7Fixture f;
    // A single element with status 3 and zeros among its statistics leaves no spread, so a
    // deviation or scale divided by it would print as nan or inf.
    f.build({"One"}, {{1, 1, "A", 3, 0.0f, measured(4, 4, 0.0f, 0.0f, 0.0, 0.0f, 0.0f)}});
    f.a.settings.barchart = 2;
    facetsummaries(f.report, f.a.settings, f.a.arrays, f.a.report);
    const std::vector<std::string> lines = f.lines();
    EXPECT_FALSE(lines.empty());
    for (const std::string& l : lines) {
        EXPECT_EQ(asciilower(l).find("nan"), std::string::npos) << l;
        // A title such as "Infit MnSq:" contains inf as well, so this check also requires that no
        // infit chart is drawn for this element.
        EXPECT_EQ(asciilower(l).find("inf"), std::string::npos) << l;
    }
}

}  // namespace
