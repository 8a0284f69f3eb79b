// The replot fills the chart model: the grid written only through
// chartsetdataXY, the layouts and names of the per-item and test-curve
// graphs, the zones, and the controls of the common end, on hand-set items
// and on the example's Scales file.
#include "tools/graphs/standard/engine/replot.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/tools/graphs/standard/engine/itemscales.h"
#include "tests/tools/graphs/standard/engine/recordinghost.h"
#include "tools/graphs/standard/engine/axes.h"
#include "tools/graphs/standard/engine/chartmodel.h"
#include "tools/graphs/standard/engine/curvegrid.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/graphtypes.h"
#include "tools/graphs/standard/engine/startup.h"

using namespace kelvor::plotmill32;
using kelvor::plotmill32::test::RecordingHost;
using kelvor::plotmill32::test::ReplotHost;

namespace {

// Items with thresholds `thresholds` (from category 1) on the grid
// -2, -1, 0, 1, 2, labels "c0", "c1", ... (`labels` of them).
GraphState items(std::int32_t count, const std::vector<float>& thresholds, std::int32_t labels,
                 std::int32_t bottom = 0) {
    GraphState s = test::items(count, thresholds, bottom);
    // Descriptions are numbered from 1 and categories from 0, so the bound is labels - 1. Passing
    // fewer labels than the item has categories leaves the upper ones without a label, which the
    // naming test relies on.
    s.descriptions.resize(count);
    s.categorylabels.resize(count, labels - 1);
    for (std::int32_t i = 1; i <= count; ++i) {
        s.descriptions.set(i, "Item " + std::to_string(i));
        for (std::int32_t k = 0; k < labels; ++k) s.categorylabels.set(i, k, "c" + std::to_string(k));
    }
    // The axis records are filled after Starting, so the tests see these ranges whatever the
    // start-up put there. Every record gets a range wider than zero, because the replot reports a
    // failure for one that has none.
    Starting(s);
    for (XTemplate& x : s.xhold) x = XTemplate{10, -2, 2, -2, 2};
    for (YTemplate& y : s.yhold)
        y.ylowvalue = 0, y.yhighvalue = 1, y.ylowshown = 0, y.yhighshown = 1, y.ydivisions = 10;
    return s;
}

// Slot 0 of curvenames holds no curve, so the names start at slot 1. The vector must therefore
// hold at least that slot, as it does after a replot that draws nothing.
std::vector<std::string> names(const GraphState& s) { return {s.curvenames.begin() + 1, s.curvenames.end()}; }

bool isnull(const GraphState& s, std::int32_t r, std::int32_t c) { return s.chart.cell(r, c).null; }
float value(const GraphState& s, std::int32_t r, std::int32_t c) { return s.chart.cell(r, c).value; }

}  // namespace

TEST(ChartModel, CellsOutsideTheGridAreNotWrittenAndResizingKeepsCells) {
    ChartModel chart;
    chart.setcolumns(2);
    chart.setrows(3);
    chartsetdataXY(chart, 2, 2, 1.5f, 0);
    // With 3 rows and 2 columns, these four writes each miss the grid by one step: row 0, row 4,
    // column 0 and column 3. Rows and columns count from 1.
    for (auto [r, c] : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 3}}) chartsetdataXY(chart, r, c, 9, 0);
    EXPECT_TRUE(chart.cell(1, 1).null);
    // Reading outside the grid is allowed too and gives a missing cell.
    EXPECT_TRUE(chart.cell(4, 1).null);
    EXPECT_EQ(chart.cell(2, 2).value, 1.5f);
    // Going from 2 to 4 columns must leave the value at row 2, column 2, and the new columns start
    // out missing.
    chart.setcolumns(4);
    EXPECT_FALSE(chart.cell(2, 2).null);
    EXPECT_EQ(chart.cell(2, 2).value, 1.5f);
    EXPECT_TRUE(chart.cell(2, 4).null);
    // A last argument other than 0 makes the cell missing, whatever value comes with it; the 7
    // replaces a cell that held 1.5.
    chartsetdataXY(chart, 2, 2, 7, 1);
    EXPECT_TRUE(chart.cell(2, 2).null);
}

TEST(Replot, ARatingScaleDefinitionsLabelsNameTheCurves) {
    ReplotHost host;
    GraphState s;
    ASSERT_EQ(test::readlines(kelvor::graphtest::labelledessays(), host, s), 0);
    // The order matters: the file is read first, Starting and the axis set-up work on what was
    // read, and only then are the curves computed and replotted through the host.
    Starting(s);
    setaxesfromdata(s);
    recomputemodelcurves(host, s, initialflags(1, s), 0);
    const char* names[] = {"1 weak", "2 fair", "3 good", "4 strong", "5 excellent"};
    // Each curve takes two columns, x then y, and its label sits on the x column: curve 3 uses
    // columns 5 and 6 and is labelled at 5.
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(s.chart.label(2 * k - 1), std::string("Category probability: ") + names[k - 1]);
}

TEST(Replot, EssaysScalesFileCode1) {
    ReplotHost host;
    GraphState s;
    ASSERT_EQ(test::readlines(kelvor::graphtest::essays("essays-scales-nocurves"), host, s), 0);
    Starting(s);
    setaxesfromdata(s);
    recomputemodelcurves(host, s, initialflags(1, s), 0);
    const Controls& c = s.controls;
    EXPECT_EQ(c.caption, "Category Probability Curves");
    EXPECT_EQ(s.chart.title, "Model = ?,?,?,R5");
    EXPECT_EQ(s.chart.y.title, "Category Probability");
    EXPECT_EQ(s.chart.x.title, "Measure relative to item difficulty");
    EXPECT_EQ(c.xlow.text, "-5");
    // A number that is not negative keeps a blank in the place of the sign, so 5 reads " 5" while
    // -5 has no blank.
    EXPECT_EQ(c.xhigh.text, " 5");
    EXPECT_EQ(c.xdivisions.text, " 10");
    EXPECT_EQ(c.ylow.text, " 0");
    EXPECT_EQ(c.yhigh.text, " 1");
    EXPECT_EQ(c.ydivisions.text, " 10");
    EXPECT_EQ(c.xlow.slider.Value, 22);  // 100 × 4 / 18
    // The slider position is a rounded percentage of its travel. The low end, -5, lies 4 of 18
    // units along, which puts the travel at -9 to 9; the high end, 5, is then 14 units along, and
    // 100 × 14 / 18 = 77.8 gives 78.
    EXPECT_EQ(c.xhigh.slider.Value, 78);
    EXPECT_EQ(s.chart.rows(), 199);
    EXPECT_EQ(s.chart.columns(), 10);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(s.chart.label(2 * k - 1), "Category probability: " + std::to_string(k));
    EXPECT_TRUE(c.windowvisible);
    EXPECT_TRUE(host.failures.empty());
    // Probabilities at each point sum to one.
    for (std::int32_t r : {1, 100, 199}) {
        double sum = 0;
        for (int k = 1; k <= 5; ++k) sum += value(s, r, 2 * k);
        EXPECT_NEAR(sum, 1, 1e-5);
        // All five curves are computed at the same points, so the first and the last x column
        // agree in a row.
        EXPECT_EQ(value(s, r, 1), value(s, r, 9));
    }
}

TEST(Replot, ExpectedScoreWithEveryGroupAndZones) {
    ReplotHost host;
    GraphState s = items(2, {-1, 1}, 3);  // T = 2
    // With all four groups on, the columns follow in this order: model 1 and 2, empirical 3 and 4,
    // the two bands 5 to 8, zones 9 and 10. Switching a group off would move those after it.
    s.expectedcurve = s.empiricalcurve = s.bands = s.zones = true;
    recomputemodelcurves(host, s, 2, 0);
    EXPECT_EQ(names(s), (std::vector<std::string>{"Expected score ogive: Model ICC", "Empirical ICC",
                                                  "Upper 95% 2-sided confidence interval",
                                                  "Lower 95% 2-sided confidence interval", "Expected 0.5 zones"}));
    EXPECT_EQ(s.explowcolumn, 1);
    EXPECT_EQ(s.emplowcolumn, 3);
    EXPECT_EQ(s.emphighcolumn, 4);
    EXPECT_EQ(s.blowcolumn, 5);
    EXPECT_EQ(s.bhighcolumn, 8);
    EXPECT_EQ(s.zonecolumn, 10);
    EXPECT_EQ(s.chart.columns(), 10);
    // Each of the T = 2 zone boundaries needs four rows, three for the L and one for the gap. That
    // makes 8, so the zones and not the 5 grid points decide the row count.
    EXPECT_EQ(s.chart.rows(), 8);  // 4T beyond the 5 grid points
    EXPECT_TRUE(s.controls.PreviousVisible && s.controls.NextVisible && s.controls.SelectionButtonVisible);
    // Zones: symmetric thresholds put score 0.5 near -1 and 1.5 near 1 (grid
    // points -1 and 1 are nearest). Each an L, then a gap.
    const float rows[8][2] = {{-2, .5f}, {-1, .5f}, {-1, 0}, {0, 0}, {-2, 1.5f}, {1, 1.5f}, {1, 0}, {0, 0}};
    for (int r = 0; r < 8; ++r) {
        const bool gap = r == 3 || r == 7;
        EXPECT_EQ(isnull(s, r + 1, 9), gap) << r;
        // The zeros in the table's gap rows only fill the place; a missing cell has no value to
        // compare.
        if (gap) continue;
        EXPECT_EQ(value(s, r + 1, 9), rows[r][0]) << r;
        EXPECT_EQ(value(s, r + 1, 10), rows[r][1]) << r;
    }
    // Styles, like labels, are looked up by the curve's x column, here 9.
    const CurveStyle& zone = s.chart.style(9);
    EXPECT_TRUE(zone.dashed);
    EXPECT_EQ(zone.width, 1);
    EXPECT_FALSE(zone.automaticcolor);
    EXPECT_EQ(zone.color, 0u);
    // Model rows beyond the grid are missing.
    EXPECT_FALSE(isnull(s, 5, 2));
    EXPECT_TRUE(isnull(s, 6, 2));
    EXPECT_TRUE(isnull(s, 6, 1));
}

TEST(Replot, NamesOfThePerItemGraphs) {
    ReplotHost host;
    {
        GraphState s = items(1, {0}, 1);  // T = 1, label 1 missing
        s.expectedcurve = true;
        recomputemodelcurves(host, s, 1, 0);
        // The second category has index 1 but no label, so its name falls back to its position
        // counted from 1, the number 2 with its sign blank. That explains the two blanks after the
        // colon.
        EXPECT_EQ(names(s), (std::vector<std::string>{"Category probability: c0", "Category probability:  2"}));
        EXPECT_FALSE(s.controls.PreviousVisible);
    }
    {
        GraphState s = items(1, {-1, 1}, 3);
        recomputemodelcurves(host, s, 3, 0);
        EXPECT_EQ(names(s), (std::vector<std::string>{"Cumulative probabilities up to: c0",
                                                      "Cumulative probabilities up to: c1", "0.5 Probability line"}));
        EXPECT_TRUE(s.controls.FlipButtonVisible);
        // Column 2 is the y of the first curve and row 3 is the middle grid point, x = 0. The
        // value is kept because the next replot overwrites it.
        const float below = value(s, 3, 2);
        s.flipped = 1;
        recomputemodelcurves(host, s, 3, 0);
        EXPECT_EQ(names(s)[0], "Cumulative probabilities above: c0");
        // Flipping turns "up to" into "above", so each probability p becomes 1 - p.
        EXPECT_EQ(value(s, 3, 2), 1 - below);
        // The 0.5 line across the x range, the rest missing.
        EXPECT_EQ(value(s, 1, 5), -2);
        // The line needs only its two end points, at x = -2 and x = 2; from row 3 on its cells are
        // missing, although the other curves go on to row 5.
        EXPECT_EQ(value(s, 2, 5), 2);
        EXPECT_EQ(value(s, 2, 6), .5f);
        EXPECT_TRUE(isnull(s, 3, 6));
    }
    {
        GraphState s = items(1, {-1, 0, 1}, 4);  // T = 3
        recomputemodelcurves(host, s, 7, 0);
        EXPECT_EQ(names(s),
                  (std::vector<std::string>{"Cumulative probabilities up to: c0", "Cumulative probabilities above: c0",
                                            "Cumulative probabilities up to: c1", "Cumulative probabilities above: c1",
                                            "Cumulative probabilities up to: c2", "Cumulative probabilities above: c2",
                                            "0.5 Probability line"}));
        // T = 3 gives three "up to" and three "above" curves plus the 0.5 line: 7 curves of two
        // columns each.
        EXPECT_EQ(s.chart.columns(), 14);
        EXPECT_FALSE(s.controls.FlipButtonVisible);
    }
    {
        GraphState s = items(1, {-1, 1}, 3);
        recomputemodelcurves(host, s, 6, 0);
        EXPECT_EQ(names(s)[1], "Conditional probability: c1 and c2");
        // The same state is used again for another graph type. The names are rebuilt at each
        // replot, so the information function below ends up as the only one.
        recomputemodelcurves(host, s, 5, 0);
        EXPECT_EQ(names(s)[2], "Category information function for: c2");
        recomputemodelcurves(host, s, 4, 0);
        EXPECT_EQ(names(s), std::vector<std::string>{"Item information function"});
    }
}

TEST(Replot, ConditionalProbabilityGapsOnlyWhereUndefined) {
    ReplotHost host;
    GraphState s = items(1, {-1, 1}, 3);
    s.pointprobabilities.assign(3, 0.0);
    recomputemodelcurves(host, s, 6, 0);
    // The cells are stored point by point, igraphrows to a point. This picks the third point and
    // the first series of graph type 6, and the -1 planted there stands for an undefined
    // probability.
    s.igraphcells[static_cast<std::size_t>(2) * static_cast<std::size_t>(s.igraphrows) +
                  static_cast<std::size_t>(s.igraphlow[6] - 1)] = -1;
    // Only the replot is called here, because computing the curves again would overwrite the
    // planted cell.
    replotgraph(host, s, 0);
    EXPECT_TRUE(isnull(s, 3, 1));
    EXPECT_TRUE(isnull(s, 3, 2));
    // The gap belongs to one curve at one point: the second curve keeps its value in the same row,
    // and the first curve keeps its own in the row before.
    EXPECT_FALSE(isnull(s, 3, 4));
    EXPECT_FALSE(isnull(s, 2, 2));
}

TEST(Replot, TestCurves) {
    ReplotHost host;
    GraphState s = items(1, {0}, 2);
    s.testpoints.resize(3, 3);
    // Each row holds x, the test characteristic value and the test information. The -1 in the
    // middle row is a missing characteristic value.
    const float data[3][3] = {{-1, 1, .5f}, {0, -1, .7f}, {1, 3, .2f}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) s.testpoints.set(r + 1, c + 1, data[r][c]);
    // Slot 0 is unused; slot 1 sends type 9 to data column 2 and slot 2 sends type 10 to column 3.
    s.tgraphlow = {0, 2, 3};
    s.tgraphhigh = {0, 2, 3};
    s.ytype = 9;
    replotgraph(host, s, 0);
    EXPECT_EQ(s.chart.columns(), 2);
    EXPECT_EQ(s.chart.rows(), 3);
    EXPECT_EQ(s.chart.title, "Test Characteristic Curve");
    EXPECT_EQ(s.chart.label(1), "Test Characteristic Curve");
    // A missing value blanks the x cell as well as the y cell.
    EXPECT_TRUE(isnull(s, 2, 1));
    EXPECT_TRUE(isnull(s, 2, 2));
    EXPECT_EQ(value(s, 3, 2), 3);
    EXPECT_FALSE(s.chart.style(1).markers);
    EXPECT_EQ(s.chart.x.title, "Measure on latent variable");
    EXPECT_EQ(s.xtype, 2);
    s.ytype = 10;
    replotgraph(host, s, 0);
    EXPECT_EQ(s.chart.title, "Test Information Function");
    // The same row is drawn for type 10, because its own value, .7, is present; the -1 counts only
    // for the other graph.
    EXPECT_FALSE(isnull(s, 2, 2));
    EXPECT_EQ(value(s, 2, 2), .7f);
}

TEST(Replot, FrameAndCommonEnd) {
    ReplotHost host;
    GraphState s = items(3, {-1, 1}, 3);
    s.expectedcurve = true;
    recomputemodelcurves(host, s, 1, 0);
    // A hidden curve survives a replot with -1, any other shows it.
    s.chart.style(3).hidden = true;
    s.chart.style(3).markers = true;
    recomputemodelcurves(host, s, 1, -1);
    EXPECT_TRUE(s.chart.style(3).hidden);
    // Only the hidden state survives a replot with -1; the markers go back to the graph's own
    // setting.
    EXPECT_FALSE(s.chart.style(3).markers);
    recomputemodelcurves(host, s, 1, 0);
    EXPECT_FALSE(s.chart.style(3).hidden);

    // The legend follows the button's caption; "Relative" anywhere: absolute.
    s.controls.LegendButtonCaption = "Display Legend";
    s.byitem = "Y";
    s.controls.XscaleButtonCaption = "xRelative";
    recomputemodelcurves(host, s, 1, 0);
    EXPECT_FALSE(s.chart.legendvisible);
    EXPECT_EQ(s.xtype, 2);
    EXPECT_TRUE(s.controls.XscaleButtonVisible);
    EXPECT_EQ(s.chart.x.title, "Measure on latent variable");
    s.byitem = "N";
    recomputemodelcurves(host, s, 1, 0);
    EXPECT_FALSE(s.controls.XscaleButtonVisible);
    // The button's caption still holds "Relative", but with byitem "N" it has no effect: the axis
    // returns to type 1, relative to the item.
    EXPECT_EQ(s.xtype, 1);

    // 60 divisions reach the chart, the record and slider keep 50; a y
    // minimum below the natural range stays on the chart only.
    s.xhold[1].xdivisions = 60;
    s.yhold[1].ylowshown = -.5f;
    recomputemodelcurves(host, s, 1, 0);
    EXPECT_EQ(s.chart.x.majordivisions, 60);
    // The replot writes the limited value back into the record, so a later replot would start from
    // 50 and not from 60.
    EXPECT_EQ(s.xhold[1].xdivisions, 50);
    EXPECT_EQ(s.controls.xdivisions.slider.Value, 50);
    EXPECT_EQ(s.controls.xdivisions.text, " 50");
    EXPECT_EQ(s.chart.y.minimum, -.5f);
    EXPECT_EQ(s.yhold[1].ylowshown, 0);
    EXPECT_EQ(s.controls.ylow.slider.Value, 0);
    EXPECT_EQ(s.chart.x.crossing, 0);
    EXPECT_TRUE(host.failures.empty());

    // A record without a range: the slider stays, one report, window shown.
    s.yhold[1].ylowvalue = s.yhold[1].yhighvalue = 1;
    // The slider last stood at 0, so a 7 that is still there afterwards shows that the replot did
    // not set it.
    s.controls.ylow.slider.Value = 7;
    recomputemodelcurves(host, s, 1, 0);
    EXPECT_EQ(s.controls.ylow.slider.Value, 7);
    EXPECT_EQ(host.failures.size(), 1u);
    EXPECT_TRUE(s.controls.windowvisible);

    // Every flag off: nothing drawn, the window shown.
    s.expectedcurve = false;
    recomputemodelcurves(host, s, 1, 0);
    EXPECT_TRUE(s.controls.windowvisible);
    // Only the unused slot 0 is left, so the names of the previous graph are gone.
    EXPECT_EQ(s.curvenames.size(), 1u);
}
