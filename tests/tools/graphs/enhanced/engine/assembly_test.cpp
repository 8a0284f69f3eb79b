// The assembly of the model graphs into layers and points, the frame rules it
// applies to the window, and the right-hand buttons' curve selections; the
// data text of writer-made files through plotdump.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

#include "tests/support/runprogram.h"
#include "tests/support/scratch.h"
#include "tests/tools/graphs/enhanced/engine/engineplot.h"

using namespace kelvor::graphtest;
using namespace kelvor::plotmill64;

namespace {

// The expected attributes of one layer. In this file's expectations a curve has width 3, style 2
// and kind 0, while a zones layer has colour 0, width 2, style 1 and kind 3.
struct Look {
    std::string name;
    std::int64_t colour, width, style, pointsize, kind;
};

// Compares the layers in order, layer k with looks[k - 1], as layers count from 1. A wrong number
// of layers ends only this helper, before it would ask for a layer that is not there; the calling
// test goes on.
void expectlayers(const EnginePlot& p, const std::vector<Look>& looks) {
    ASSERT_EQ(p.layers(), std::int64_t(looks.size()));
    EXPECT_EQ(p.e.chart.layerend, std::int64_t(looks.size()));
    for (std::size_t k = 1; k <= looks.size(); ++k) {
        const LayerRecord& l = p.layer(std::int64_t(k));
        const Look& want = looks[k - 1];
        SCOPED_TRACE(k);
        EXPECT_EQ(l.mbscurvenames, want.name);
        EXPECT_EQ(l.mbscolorcode, want.colour);
        EXPECT_EQ(l.mbslinewidth, want.width);
        EXPECT_EQ(l.mbslinestyle, want.style);
        EXPECT_EQ(l.mbspointsize, want.pointsize);
        EXPECT_EQ(l.mbscurvekind, want.kind);
        EXPECT_TRUE(l.mbsdisplay);
    }
}

}  // namespace

TEST(ModelGraphs, ARatingScaleDefinitionsLabelsNameTheCurves) {
    // The writer hands the labels over after each code.
    const Lines& lines = labelledessays();
    const auto at = std::find(lines.begin(), lines.end(), "10* category labels");
    // A missing marker has to end the test here, since the next line steps up to six places past
    // it.
    ASSERT_NE(at, lines.end());
    // The end of the range is exclusive, so this takes the five lines right under the marker.
    EXPECT_EQ(Lines(at + 1, at + 6), (Lines{"1 weak", "2 fair", "3 good", "4 strong", "5 excellent"}));
    EnginePlot p(lines, 1);
    ASSERT_EQ(p.layers(), 5);
    const char* names[] = {"1 weak", "2 fair", "3 good", "4 strong", "5 excellent"};
    for (std::int64_t k = 1; k <= 5; ++k) EXPECT_EQ(p.layer(k).mbscurvenames, names[k - 1]);
}

TEST(ModelGraphs, CategoryProbabilitiesOfOneScale) {
    EnginePlot p(onescale(), 1);
    // The colours follow the category's place, 1 to 3, while the names carry the category numbers
    // from 0.
    expectlayers(p, {{"0 Disagree", 1, 3, 2, 0, 0}, {"1 Neutral", 2, 3, 2, 0, 0}, {"2 Agree", 3, 3, 2, 0, 0}});
    const auto lines = p.datalines();
    // One heading line and 199 points: 198 grid steps over -6 to 6. So lines[k] is point k, and
    // point 100 lies at -6 + 99 * 12 / 198 = 0.
    ASSERT_EQ(lines.size(), 200u);
    EXPECT_EQ(lines[0], "Measure\t0 Disagree\tMeasure\t1 Neutral\tMeasure\t2 Agree");
    EXPECT_EQ(lines[1].substr(0, 3), "-6\t");
    EXPECT_EQ(lines[199].substr(0, 2), "6\t");
    // At measure 0 the three categories weigh 1, e and 1, which sum to 4.718282: 1 / 4.718282 =
    // 0.2119416 and e / 4.718282 = 0.5761169.
    EXPECT_EQ(lines[100], "0\t0.2119416\t0\t0.5761169\t0\t0.2119416");
    EXPECT_EQ(p.w.title, "Probability Cat. Curves");
    EXPECT_EQ(p.e.chart.mbstitle, "Agreement");
    EXPECT_EQ(p.e.chart.mbsytitle, "Category Probability");
    EXPECT_EQ(p.e.chart.mbsxtitle, "Measure relative to item difficulty");
    // Opening the plot draws exactly once; a second drawing would mean that the assembly had been
    // run again.
    EXPECT_EQ(p.w.renders, 1);
}

TEST(ModelGraphs, TheExampleScaleAtMeasureZero) {
    EnginePlot p(essays("essays-scales"), 1);
    EXPECT_EQ(p.datalines().at(100), "0\t0.0144423\t0\t0.3437971\t0\t0.4514192\t0\t0.1758989\t0\t0.0144424");
    // The scale's categories 1-5: expected score 2.832102 counted from 1.
    p.e.doRightButtonAction(6);
    // The sum of category times probability from the row above: 0.0144423 + 2 * 0.3437971 + 3 *
    // 0.4514192 + 4 * 0.1758989 + 5 * 0.0144424 = 2.832102.
    EXPECT_EQ(p.datalines().at(100).substr(0, 11), "0\t2.832102\t");
}

TEST(ModelGraphs, ThurstonePairsShareAColour) {
    EnginePlot p(onescale(), 7);
    // Each threshold gives two curves that add up to 1, and they share a colour so that the pair
    // can be seen as one. The label is that of the category above the threshold: "up to: 1
    // Neutral" is the probability of category 0 alone.
    expectlayers(p, {{"Cum. prob. up to: 1 Neutral", 1, 3, 2, 0, 0},
                     {"Cum. prob. above: 1 Neutral", 1, 3, 2, 0, 0},
                     {"Cum. prob. up to: 2 Agree", 2, 3, 2, 0, 0},
                     {"Cum. prob. above: 2 Agree", 2, 3, 2, 0, 0},
                     {"Expected 0.5 zones = Thurstone thresholds", 0, 2, 1, 0, 3}});
    const auto lines = p.datalines();
    // Of the three probabilities 0.2119416, 0.5761169 and 0.2119416, the first pair splits after
    // one and the second after two, where 0.2119416 + 0.5761169 gives 0.7880584. The zones layer
    // has run out of points by this row, so its two cells are empty.
    EXPECT_EQ(lines[100], "0\t0.2119416\t0\t0.7880584\t0\t0.7880584\t0\t0.2119416\t\t");
    // The zones layer is one level line at 0.5 from edge to edge of the shown range, -4 to 4, not
    // of the full grid, -6 to 6. It has two points, in the first two rows.
    EXPECT_TRUE(lines[1].ends_with("\t-4\t0.5")) << lines[1];
    EXPECT_TRUE(lines[2].ends_with("\t4\t0.5")) << lines[2];
    EXPECT_TRUE(lines[3].ends_with("\t\t")) << lines[3];
    EXPECT_EQ(p.s.ytype, 7);
    EXPECT_TRUE(p.s.zones);
}

TEST(ModelGraphs, ScoreZonesOfTheExpectedScore) {
    EnginePlot p(onescale(), 2);
    p.e.doRightButtonAction(6);
    expectlayers(p, {{"Model ICC/IRF", 1, 3, 2, 0, 0}, {".5 score zones", 0, 2, 1, 0, 3}});
    const auto lines = p.datalines();
    // Each zone runs level from the shown edge to the curve, drops to 0, and ends with an empty
    // row that lifts the pen before the next zone. The crossing is a grid point and is not
    // interpolated: -1.272727 is -6 + 78 * 12 / 198, while the score reaches 0.5 near -1.26998.
    const std::vector<std::string> zones = {"-4\t0.5", "-1.272727\t0.5", "-1.272727\t0", "\t",
                                            "-4\t1.5", "1.272727\t1.5",  "1.272727\t0",  "\t"};
    for (std::size_t r = 0; r < zones.size(); ++r) {
        const std::string& line = lines[r + 1];
        // Cuts off the cells of the model curve, which are the text up to the second tab, and
        // leaves the x and y of the zones layer. Row r is in lines[r + 1] because of the heading
        // line.
        EXPECT_EQ(line.substr(line.find('\t', line.find('\t') + 1) + 1), zones[r]) << r + 1;
    }
    EXPECT_EQ(p.w.title, "Expected Score ICC");
    EXPECT_FALSE(p.s.empiricalcurve);
}

TEST(ModelGraphs, CumulativeFlippedAndConditionalAndInformation) {
    EnginePlot p(onescale(), 3);
    // Three categories give two curves, as the probability up to the top category would be 1
    // everywhere.
    expectlayers(p, {{"Cumulative probabilities up to: 0 Disagree", 1, 3, 2, 0, 0},
                     {"Cumulative probabilities up to: 1 Neutral", 2, 3, 2, 0, 0},
                     {"Expected 0.5 zones = Thurstone thresholds", 0, 2, 1, 0, 3}});
    EXPECT_TRUE(p.w.buttonshown(13));
    // Up to category 0 is 0.2119416, and up to category 1 is 0.2119416 + 0.5761169 = 0.7880584.
    // The flip below turns each value into 1 minus itself and changes the names with it, so names
    // and values must stay in step.
    EXPECT_EQ(p.datalines()[100], "0\t0.2119416\t0\t0.7880584\t\t");
    p.e.doRightButtonAction(13);
    EXPECT_EQ(p.layer(1).mbscurvenames, "Cumulative probabilities above: 0 Disagree");
    EXPECT_EQ(p.datalines()[100], "0\t0.7880584\t0\t0.2119416\t\t");

    // The presses from here on work on the same plot, so each also checks that nothing of the
    // graph before it is left over, such as the flip button or the zones.
    p.e.doRightButtonAction(19);
    expectlayers(p, {{"0 Disagree", 1, 3, 2, 0, 0},
                     {"1 Neutral", 2, 3, 2, 0, 0},
                     {"Expected 0.5 zones = Andrich thresholds", 0, 2, 1, 0, 3}});
    EXPECT_FALSE(p.w.buttonshown(13));
    p.e.doRightButtonAction(9);
    expectlayers(p, {{"Item information function", 1, 3, 2, 0, 0}});
    EXPECT_FALSE(p.s.zones);
    p.e.doRightButtonAction(25);
    expectlayers(p, {{"Category information function: 0 Disagree", 1, 3, 2, 0, 0},
                     {"Category information function: 1 Neutral", 2, 3, 2, 0, 0},
                     {"Category information function: 2 Agree", 3, 3, 2, 0, 0}});
    EXPECT_EQ(p.e.axes.yhold[5].yhighvalue, 1);
}

TEST(ModelGraphs, EmptyLabelsAndConditionalGaps) {
    // The change is made to the graph data before the first graph is assembled, so the opening
    // plot already shows it.
    EnginePlot p(onescale(), 6, [](GraphData& g) {
        g.categorylabels.set(1, 0, "");
        g.categorylabels.set(1, 1, "");
        g.anchors.set(1, 1, 0);  // category 1 never happens
    });
    EXPECT_EQ(p.layer(1).mbscurvenames, "0");  // the number for an empty label
    const std::string line = p.datalines()[100];
    // Each conditional curve compares two neighbouring categories, 0 with 1 and 1 with 2. Both
    // pairs contain category 1, so neither curve has a value at any measure.
    EXPECT_EQ(line, "0\t\t0\t\t\t");  // -1: no point, its x kept
    p.e.doRightButtonAction(24);
    EXPECT_EQ(p.layer(1).mbscurvenames, "Cum. prob. up to: ");  // the Thurstone plot keeps it empty
}

TEST(TestGraphs, CharacteristicAndInformationCurves) {
    // The second test point gets a score of -1, the value that stands for no score.
    EnginePlot p(twoelements(), 9, [](GraphData& g) { g.testpoints.set(2, 2, -1); });
    expectlayers(p, {{"Test Characteristic Curve", 1, 3, 2, 0, 0}});
    const std::int64_t points = p.g.testpoints.rows();
    ASSERT_GE(points, 2);
    EXPECT_EQ(p.e.chart.dataXY.rows(), points);
    // The two tables are indexed the other way round: dataXY takes the column first and then the
    // point, testpoints the row first and then the column. So dataXY(1, 2) is the x of the second
    // point, which is testpoints(2, 1).
    EXPECT_EQ(p.e.chart.dataXY(1, 1), p.g.testpoints(1, 1));
    EXPECT_EQ(p.e.chart.dataXY(2, 1), 1);
    EXPECT_EQ(p.e.chart.dataXY(1, 2), p.g.testpoints(2, 1));  // a negative score: a gap, its x kept
    EXPECT_TRUE(std::isnan(p.e.chart.dataXY(2, 2)));
    EXPECT_EQ(p.e.chart.mbstitle, "Test Characteristic Curve");
    EXPECT_EQ(p.e.chart.mbsxtitle, "Measure on latent variable");
    EXPECT_EQ(p.s.xtype, 2);
    EXPECT_FALSE(p.w.buttonshown(28));
    EXPECT_FALSE(p.w.buttonshown(29));
    // A test graph is drawn from the test points alone, so all five curve selections of the item
    // graphs have to be off.
    EXPECT_FALSE(p.s.expectedcurve || p.s.empiricalcurve || p.s.bands || p.s.zones || p.s.optioncurve);

    p.e.doRightButtonAction(27);
    expectlayers(p, {{"Test Information Function", 1, 3, 2, 0, 0}});
    // The negative score blanks the point in the characteristic curve only; the information at
    // that same measure is still drawn.
    EXPECT_EQ(p.e.chart.dataXY(2, 2), 0.25);

    // No test curves at all: one layer without points, nothing else.
    EnginePlot none(onescale(), 10);
    expectlayers(none, {{"Test Information Function", 1, 3, 2, 0, 0}});
    // A table without points reports -1 rows here and not 0, so a loop or a size worked out from
    // rows has to allow for it.
    EXPECT_EQ(none.e.chart.dataXY.rows(), -1);
}

TEST(AssemblyFrame, ButtonsSlidersAndTitles) {
    EnginePlot p(twoelements(), 1);
    // Elements: the x-axis button names the other kind.
    EXPECT_TRUE(p.w.buttonshown(28));
    // The caption names the axis that a press would switch to, not the one on show.
    EXPECT_EQ(p.w.caption(RightButton::xaxis), "Absolute\nx-axis");
    EXPECT_TRUE(p.w.buttonshown(1) && p.w.buttonshown(2) && p.w.buttonshown(18));
    EXPECT_FALSE(p.w.buttonshown(13));
    EXPECT_EQ(p.e.chart.mbstitle, "7. Élément 7");
    EXPECT_FALSE(p.e.chart.MBSLegendVisible);
    EXPECT_EQ(p.w.caption(RightButton::legend), "Display\nLegend");

    // Any caption but "Display": the legend is shown and the caption normalised.
    p.w.setcaption(RightButton::legend, "whatever");
    // The caption is the state of the legend, so it is set first and the replot reads it. The
    // option flag, set by hand here, also changes the title of the y axis.
    p.s.optioncurve = true;
    p.e.replotgraph(0);
    EXPECT_TRUE(p.e.chart.MBSLegendVisible);
    EXPECT_EQ(p.w.caption(RightButton::legend), "Hide\nLegend");
    EXPECT_EQ(p.e.chart.mbsytitle, "Option Probability");
    p.e.doRightButtonAction(12);
    EXPECT_FALSE(p.e.chart.MBSLegendVisible);
    EXPECT_EQ(p.w.caption(RightButton::legend), "Display\nLegend");

    // Sliders: x groups from the axis in use, y groups back to the full range.
    p.e.axes.yhold[1].ylowshown = 0.4;
    // The press assembles the graph again. The x sliders then follow the axis in use, while the
    // 0.4 set just above is lost, as the y axis goes back to its full range.
    p.e.doRightButtonAction(3);
    EXPECT_EQ(p.s.sliderreal[2].slidervalue, p.e.axes.xhold[1].xlowshown);
    EXPECT_EQ(p.s.sliderreal[6].sliderhigh, p.e.axes.xhold[1].xhighvalue);
    EXPECT_EQ(p.s.slidertextstring[1], "10");
    EXPECT_EQ(p.s.slidertextstring[3], "2");
    EXPECT_EQ(p.e.axes.yhold[1].ylowshown, 0);
    EXPECT_EQ(p.s.sliderreal[7].slidervalue, 0);
    EXPECT_FALSE(p.w.slidershown(4));  // no empirical curves asked for
    p.e.doRightButtonAction(4);
    EXPECT_TRUE(p.w.slidershown(4) && p.w.slidershown(5));

    // Test randomness hides the y sliders; test graphs switch to the absolute axis.
    p.e.doRightButtonAction(26);
    // The y sliders go although the x axis stays adjustable, and the type forces the absolute axis
    // even though no axis button was pressed.
    EXPECT_FALSE(p.w.slidershown(1) || p.w.slidershown(7) || p.w.slidershown(8));
    EXPECT_EQ(p.s.xtype, 2);

    // One item: no stepping.
    EnginePlot one(onescale(), 1);
    EXPECT_FALSE(one.w.buttonshown(1) || one.w.buttonshown(2) || one.w.buttonshown(18));
    EXPECT_FALSE(one.w.buttonshown(28));  // scales: the relative axis only
    EXPECT_EQ(one.s.xtype, 1);
}

TEST(AssemblyFrame, EmpiricalLineModeReturnsOnANewType) {
    EnginePlot p(onescale(), 9);
    p.e.doRightButtonAction(29);
    EXPECT_EQ(p.s.emplines, 2);
    // The mode is reset only when the type differs from the one last drawn, so repeating a graph
    // keeps the user's choice.
    p.e.doRightButtonAction(11);  // the same type again: kept
    EXPECT_EQ(p.s.emplines, 2);
    EXPECT_EQ(p.w.caption(RightButton::pointstyle), "Lines, (None, Both, Points)");
    p.e.doRightButtonAction(27);
    EXPECT_EQ(p.s.emplines, 0);
    EXPECT_EQ(p.w.caption(RightButton::pointstyle), "Points, (Lines, None, Both)");

    // The modes run 0, 2, 1, -1 and back to 0, not in the order of their numbers. In each caption
    // the first word is the mode in force and the bracket lists the ones to come, so "Lines" is
    // followed by "None".
    const std::pair<std::int64_t, const char*> cycle[] = {{2, "Lines, (None, Both, Points)"},
                                                          {1, "None, (Both, Points, Lines)"},
                                                          {-1, "Both, (Points, Lines, None)"},
                                                          {0, "Points, (Lines, None, Both)"}};
    for (const auto& [mode, caption] : cycle) {
        p.e.doRightButtonAction(29);
        EXPECT_EQ(p.s.emplines, mode);
        EXPECT_EQ(p.w.caption(RightButton::pointstyle), caption);
    }
}

TEST(AssemblyFrame, NestedOrEmptyAssembliesKeepTheChart) {
    EnginePlot p(onescale(), 1);
    const std::string before = datatext(p.e.chart);
    const int renders = p.w.renders;

    // A nested call changes nothing, not even the type it remembers.
    p.s.busyreplot = true;
    // The type is changed so that a nested call which got too far would be noticed: it would store
    // 2 as the held type.
    p.s.ytype = 2;
    p.e.replotgraph(0);
    EXPECT_EQ(p.s.ytypehold, 1);
    EXPECT_EQ(p.w.renders, renders);
    // The refused call leaves the flag as it found it, since the flag belongs to the outer
    // assembly. It is therefore cleared by hand.
    p.s.busyreplot = false;

    // Nothing to draw: the previous table and layers stay, no drawing.
    p.s.expectedcurve = p.s.empiricalcurve = p.s.zones = false;
    p.e.replotgraph(0);
    EXPECT_EQ(datatext(p.e.chart), before);
    EXPECT_EQ(p.w.renders, renders);
    // The early way out has to clear the flag too, or each later replot would be taken for a
    // nested one and refused.
    EXPECT_FALSE(p.s.busyreplot);
}

TEST(AssemblyFrame, AnErrorInTheDrawingClearsTheBusyFlag) {
    struct FailingWindow : HeadlessWindow {
        using HeadlessWindow::HeadlessWindow;
        // The drawing comes while the busy flag is still set, so an exception from here leaves the
        // assembly halfway.
        void render() override { throw std::runtime_error("no picture"); }
    };
    // The data is taken out of a temporary plot that is gone after this statement. The engine
    // needs it afterwards, with a window of its own.
    GraphData g = EnginePlot(onescale()).g;
    DisplayState s;
    initialflags(1, s);
    FailingWindow w(s);
    GraphEngine e(g, s, w);
    // The axes have to exist before opening, which draws the first graph on them.
    e.buildaxes();
    EXPECT_THROW(e.opening(), std::runtime_error);
    EXPECT_FALSE(s.busyreplot);
    EXPECT_FALSE(s.busypointerprocess);  // the sliders answer after a failed first graph too
    EXPECT_EQ(s.subactive, 0);
}

TEST(AssemblyFrame, XAxisSwitchRecomputesTheModelCurves) {
    // With a user scale of 10 a shift in logits and a shift in axis units differ, so a forgotten
    // factor shows.
    EnginePlot p(twoelements(), 2, [](GraphData& g) { g.userscale = 10; });
    p.e.doRightButtonAction(6);
    const double relative = p.e.chart.dataXY(1, 1);
    p.e.doRightButtonAction(28);
    EXPECT_EQ(p.s.xabsolutebutton, 1);
    EXPECT_EQ(p.w.caption(RightButton::xaxis), "Relative\nx-axis");
    EXPECT_EQ(p.s.xtype, 2);
    EXPECT_EQ(p.e.chart.mbsxtitle, "Measure on latent variable");
    EXPECT_DOUBLE_EQ(p.e.chart.dataXY(1, 1), relative + 5);  // .5 logit at Uscale 10
    // The score zones start at the shown edge of the absolute axis.
    const std::int64_t zone = p.e.chart.xyplotcolumncount - 1;
    // Each layer takes two columns, x and then y, and the zones layer is the last one. Its x is
    // therefore the last column but one.
    EXPECT_EQ(p.e.chart.dataXY(zone, 1), p.e.axes.xhold[2].xlowshown);
}

TEST(RightButtons, GraphButtonsSetTypeAndCurves) {
    struct Want {
        int button;
        std::int64_t ytype;
        bool model, empirical, option, bands, zones;
    };
    // After the button and its type come the flags in the order of the struct: model, empirical,
    // option, bands, zones. {7, 2, 1, 1, 0, 1, 0} is thus button 7, type 2, with the model curve,
    // the empirical curve and the bands. The rows reach each type from 1 to 11 at least once.
    const Want table[] = {
        {3, 1, 1, 0, 0, 0, 0},   {4, 1, 1, 1, 0, 0, 0},  {5, 1, 1, 0, 1, 0, 0},  {20, 1, 0, 1, 0, 0, 0},
        {21, 1, 0, 0, 1, 0, 0},  {6, 2, 1, 0, 0, 0, 1},  {7, 2, 1, 1, 0, 1, 0},  {23, 2, 0, 1, 0, 0, 0},
        {8, 3, 1, 0, 0, 0, 0},   {9, 4, 1, 0, 0, 0, 0},  {25, 5, 1, 0, 0, 0, 0}, {19, 6, 1, 0, 0, 0, 0},
        {24, 7, 1, 0, 0, 0, 0},  {22, 8, 0, 1, 0, 0, 1}, {11, 9, 1, 0, 0, 0, 0}, {27, 10, 1, 0, 0, 0, 0},
        {26, 11, 0, 1, 0, 0, 1},
    };
    // Each row opens a new plot further down, so no selection left by one button can make the next
    // row pass.
    for (const Want& w : table) {
        SCOPED_TRACE(w.button);
        const GraphButton* b = graphbutton(w.button);
        // Ends the test on a missing button, because the lines below read through the pointer.
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->ytype, w.ytype);
        EXPECT_EQ(b->expectedcurve, w.model);
        EXPECT_EQ(b->empiricalcurve, w.empirical);
        EXPECT_EQ(b->optioncurve, w.option);
        EXPECT_EQ(b->bands, w.bands);
        EXPECT_EQ(b->zones, w.zones);
        // The press copies the caption, "\n" kept.
        EnginePlot p(twoelements(), 1);
        p.e.doRightButtonAction(w.button);
        EXPECT_EQ(p.s.Buttoncaption, startcaption(w.button));
        EXPECT_EQ(p.s.ytype, w.ytype);
        // The rebuild titles the window with the caption, its line break a blank.
        EXPECT_EQ(p.w.title, windowtitle(startcaption(w.button)));
        EXPECT_EQ(p.w.title.find('\n'), std::string::npos);
    }
    // These buttons step, switch or open something without naming a graph type, and callers get a
    // null pointer for them.
    for (int other : {1, 2, 10, 12, 13, 17, 28, 29, 33}) EXPECT_EQ(graphbutton(other), nullptr);
    EXPECT_EQ(startbutton(1), RightButton::probabilitycurves);
    EXPECT_EQ(startbutton(13), RightButton::dif);
    // Start types run from 1 to 13, and a number outside is pulled to the nearer end: 0 acts as 1
    // and 14 as 13.
    EXPECT_EQ(startbutton(0), RightButton::probabilitycurves);
    EXPECT_EQ(startbutton(14), RightButton::dif);
}

TEST(RightButtons, ItemStepsAndWindowTasks) {
    EnginePlot p(twoelements(), 1);
    // Stepping wraps round in both directions. With two items, back from 1 gives 2, and forward
    // from 2 gives 1.
    p.e.doRightButtonAction(2);  // before the first: the last
    EXPECT_EQ(p.s.currentitem, 2);
    EXPECT_EQ(p.e.chart.mbstitle, "8.  Zed");
    EXPECT_EQ(p.layers(), 2);    // a dichotomy: two categories
    p.e.doRightButtonAction(1);  // after the last: the first
    EXPECT_EQ(p.s.currentitem, 1);
    // The selection windows' buttons change the graph only at their OK.
    const std::string caption = p.s.Buttoncaption;
    // The engine opens no window itself. It returns the task for its caller to carry out, so
    // caption, type and selections must be as they were if the user cancels.
    EXPECT_EQ(p.e.doRightButtonAction(10), WindowTask::showmultipleitems);
    EXPECT_EQ(p.e.doRightButtonAction(17), WindowTask::showdif);
    EXPECT_EQ(p.s.Buttoncaption, caption);
    EXPECT_TRUE(p.s.expectedcurve);
    EXPECT_EQ(p.s.ytype, 1);
    EXPECT_EQ(p.e.doRightButtonAction(16), WindowTask::copydata);
    EXPECT_EQ(p.e.doRightButtonAction(30), WindowTask::choosecolor);
    p.e.doRightButtonAction(8);
    EXPECT_TRUE(p.w.buttonshown(13));
}

TEST(RightButtons, ANumberNamingNoButtonDoesNothing) {
    EnginePlot p(twoelements(), 1);
    const std::string caption = p.s.Buttoncaption, title = p.w.title;
    const int renders = p.w.renders;
    // Both sides of the valid range are tried, with kRightButtons + 1 as the first number past its
    // end. The caption must stay too, so the number has to be checked before a caption is looked
    // up.
    for (int number : {0, -1, kRightButtons + 1, 1000}) {
        EXPECT_EQ(p.e.doRightButtonAction(number), WindowTask::none) << number;
        EXPECT_EQ(p.s.Buttoncaption, caption) << number;
    }
    EXPECT_EQ(p.w.title, title);
    EXPECT_EQ(p.w.renders, renders);
    EXPECT_EQ(p.s.currentitem, 1);
}

TEST(Plotdump, PrintsTheChartAndTheDataText) {
    const std::string dir = kelvor::test::scratchfolder();
    writehandover(dir + "/g.txt", onescale());
    const auto run = kelvor::test::runprogram(PLOTDUMP_PATH, {"--press", "6", "2", dir + "/g.txt"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* line :
         {"window title = \"Expected Score ICC\"", "chart title = \"Agreement\"",
          "layer 2 = \".5 score zones\", colour 0, width 2, style 1, point size 0, kind 3, display true"})
        EXPECT_NE(run.out.find(std::string(line) + "\n"), std::string::npos) << line;
    const std::size_t data = run.out.find("data text:\n");
    ASSERT_NE(data, std::string::npos);
    // E at -6: (e^-5 + 2 e^-12) / (1 + e^-5 + e^-12).
    const std::string head = "Measure\tModel ICC/IRF\tMeasure\t.5 score zones\r\n-6\t0.006705\t-4\t0.5\r\n";
    // The data starts 11 characters on, the length of "data text:" and its line break. The CRLF
    // ends must come through the program's output unchanged.
    EXPECT_EQ(run.out.substr(data + 11, head.size()), head);
    std::filesystem::remove_all(dir);
}

TEST(BadInput, EveryModelGraphStaysFinite) {
    // The changes give a top category of 0, thresholds whose exponentials overflow a double
    // together with a user scale of 0, and another model type. Each is tried with twelve buttons
    // on a new plot, since the graphs compute with these values in different ways.
    const std::vector<std::function<void(GraphData&)>> changes = {
        [](GraphData& g) { g.topcategories.set(1, 0); },  // an item with top 0
        [](GraphData& g) {
            g.thresholds.set(1, 1, 1e6);
            g.thresholds.set(1, 2, -1e6);
            g.userscale = 0;
        },
        [](GraphData& g) { g.modeltypes.set(1, 12); },
    };
    for (std::size_t c = 0; c < changes.size(); ++c) {
        for (int button : {3, 6, 8, 13, 9, 25, 19, 24, 11, 27, 28, 2}) {
            EnginePlot p(onescale(), 1, changes[c]);
            p.e.doRightButtonAction(button);
            const std::string all = datatext(p.e.chart);
            // The heading line has to go, because a name such as "Item information function"
            // itself contains "inf". A gap is written as an empty cell, so "nan" in the rest is a
            // value that should have been a point.
            const std::string text = all.substr(all.find("\r\n"));  // the cells, not the names
            EXPECT_EQ(text.find("nan"), std::string::npos) << c << " " << button;
            EXPECT_EQ(text.find("inf"), std::string::npos) << c << " " << button;
            EXPECT_FALSE(p.s.busyreplot);
        }
    }
}
