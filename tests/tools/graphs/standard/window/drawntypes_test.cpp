// Each graph type as Qt Charts draws it, read back offscreen: the curves by
// their legend names and looks, the axes' ranges, scales and titles, the
// runs of the curves between missing points.
#include <QSlider>
#include <QtCharts/QScatterSeries>
#include <cmath>
#include <gtest/gtest.h>

#include "tests/tools/graphs/standard/window/openwindow.h"
#include "tools/graphs/standard/chart/modelchart.h"
#include "tools/graphs/standard/engine/chartmodel.h"

using namespace kelvor::plotmill32;
using namespace kelvor::plotmill32::test;
using namespace kelvor::graphtest;

namespace {

// Gives back every line series that carries the name, in drawing order: a curve broken by missing
// points and the 0.5 zones are each several series under one name. The cast drops series of other
// kinds, such as scatter markers. A name nothing is drawn under gives an empty vector, so front()
// needs a name known to be there.
std::vector<QLineSeries*> lines(GraphWindow& w, const std::string& name) {
    std::vector<QLineSeries*> found;
    for (QAbstractSeries* series : drawn(w).series())
        if (auto* line = qobject_cast<QLineSeries*>(series); line != nullptr && series->name().toStdString() == name)
            found.push_back(line);
    return found;
}

// The names of the curves the model holds and does not hide.
std::vector<std::string> modelnames(const GraphState& s) {
    std::vector<std::string> names;
    // Columns pair up as x then y, and the odd x column holds the curve's label and style: 6
    // columns give curves at 1, 3 and 5. The bound c + 1 keeps an unpaired last column from
    // counting as a curve.
    for (std::int32_t c = 1; c + 1 <= s.chart.columns(); c += 2)
        if (!s.chart.style(c).hidden) names.push_back(s.chart.label(c));
    return names;
}

}  // namespace

TEST_F(WindowTest, TheDrawnTypesShowTheModelsCurvesAndAxes) {
    for (std::int32_t code : {1, 2, 3, 4, 5, 6, 7, 9, 10}) {
        GraphWindow& w = open(essays("essays-facet1"), code);
        // The captions and titles below are looked up by the type the state settled on after
        // open(), not by the code asked for.
        const std::int32_t type = s->ytype;
        EXPECT_EQ(w.windowTitle().toStdString(), s->yhold[static_cast<std::size_t>(type)].ycaption) << code;
        EXPECT_EQ(drawn(w).title().toStdString(), s->chart.title) << code;
        EXPECT_EQ(legendnames(w), modelnames(*s)) << code;
        const Range x = range(w, Qt::Horizontal), y = range(w, Qt::Vertical);
        EXPECT_EQ(x.low, s->chart.x.minimum) << code;
        EXPECT_EQ(x.high, s->chart.x.maximum) << code;
        // Ticks stand at both ends of the axis, so 10 divisions make 11 ticks.
        EXPECT_EQ(x.ticks, s->chart.x.majordivisions + 1) << code;
        EXPECT_EQ(y.low, s->chart.y.minimum) << code;
        EXPECT_EQ(y.high, s->chart.y.maximum) << code;
        EXPECT_EQ(title(w, Qt::Vertical), s->yhold[static_cast<std::size_t>(type)].ytitle) << code;
        EXPECT_EQ(title(w, Qt::Horizontal),
                  type >= 9 ? "Measure on latent variable" : "Measure relative to item difficulty")
            << code;
        // Fonts in points: the title 12 bold, the axis titles Arial 16 bold.
        EXPECT_EQ(drawn(w).titleFont().pointSizeF(), 12);
        EXPECT_TRUE(drawn(w).titleFont().bold());
        EXPECT_EQ(axis(w, Qt::Vertical)->titleFont().pointSizeF(), 16);
    }
}

TEST_F(WindowTest, TheZonesAreDashedLsWithGaps) {
    GraphWindow& w = open(essays("essays-facet1"), 1);
    w.button("Command2Ex")->click();
    // All zones share this one name, so zone k is told apart only by its place in the vector, k -
    // 1.
    const std::vector<QLineSeries*> zones = lines(w, "Expected 0.5 zones");
    // One L per category above the bottom: (x low, level), (x*, level), (x*, bottom).
    const std::int32_t top = s->topcategories[1];
    ASSERT_EQ(static_cast<std::int32_t>(zones.size()), top);
    const float bottom = static_cast<float>(s->bottomcategories[1]);
    for (std::int32_t k = 1; k <= top; ++k) {
        const QLineSeries* z = zones[static_cast<std::size_t>(k - 1)];
        ASSERT_EQ(z->count(), 3);
        // The level lies halfway below category k, counted from the bottom category: with a bottom
        // of 1, k = 2 gives 2.5 and the L's foot stands at 1.
        EXPECT_FLOAT_EQ(z->at(0).y(), k - 0.5f + bottom);
        EXPECT_FLOAT_EQ(z->at(1).y(), k - 0.5f + bottom);
        EXPECT_FLOAT_EQ(z->at(2).y(), bottom);
        // Equal x values make the second stroke of the L exactly vertical.
        EXPECT_EQ(z->at(1).x(), z->at(2).x());
        EXPECT_EQ(z->pen().style(), Qt::CustomDashLine);
        EXPECT_EQ(z->pen().color(), QColor(Qt::black));
        EXPECT_EQ(z->pen().widthF(), 1);
    }
    // The model curve in the chart's own width: 10 units, 1.5 pixels.
    EXPECT_EQ(lines(w, "Expected score ogive: Model ICC").front()->pen().widthF(), 1.5);
}

TEST_F(WindowTest, TestCurvesAreOneCurveWithoutMarkers) {
    for (std::int32_t code : {9, 10}) {
        GraphWindow& w = open(essays("essays-facet1"), code);
        const std::string name = code == 9 ? "Test Characteristic Curve" : "Test Information Function";
        EXPECT_EQ(legendnames(w), std::vector<std::string>{name});
        EXPECT_EQ(drawn(w).title().toStdString(), name);
        EXPECT_EQ(s->chart.columns(), 2);
        const std::vector<QLineSeries*> found = lines(w, name);
        // A single series also shows that no missing point split the curve.
        ASSERT_EQ(found.size(), 1u);
        // Every row a point: the test curves have no missing values here.
        EXPECT_EQ(found.front()->count(), s->chart.rows());
        EXPECT_EQ(s->chart.rows(), s->testpoints.rows());
        for (QAbstractSeries* series : drawn(w).series()) EXPECT_EQ(qobject_cast<QScatterSeries*>(series), nullptr);
    }
}

TEST_F(WindowTest, RandomnessGraphsHaveALogarithmicYAxis) {
    GraphWindow& w = open(essays("essays-facet1"), 1);
    for (const char* button : {"Command7", "TRanButton"}) {
        w.button(button)->click();
        // QLogValueAxis and QValueAxis are sibling classes, so each cast succeeds for its own kind
        // of axis only.
        EXPECT_NE(qobject_cast<QLogValueAxis*>(axis(w, Qt::Vertical)), nullptr) << button;
        EXPECT_EQ(title(w, Qt::Vertical), "Mean-square (Logarithmic)");
        EXPECT_FALSE(w.slider("Slideryl")->isVisible());
        EXPECT_FALSE(w.textbox("textyh")->isVisible());
    }
    // Back on a probability graph in the same window, both the linear axis and the hidden y-range
    // controls have to return.
    w.button("Command1Prob")->click();
    EXPECT_NE(qobject_cast<QValueAxis*>(axis(w, Qt::Vertical)), nullptr);
    EXPECT_TRUE(w.slider("Slideryl")->isVisible());
}

TEST_F(WindowTest, AMissingCellBreaksTheLineUnderOneLegendEntry) {
    GraphWindow& w = open(onescale(), 1);
    const std::string name = s->chart.label(1);
    // The last argument marks the cell missing. Both the x and the y cell of row 50 are marked;
    // points remain on either side, which leaves two runs.
    for (std::int32_t column : {1, 2}) chartsetdataXY(s->chart, 50, column, 0, 1);
    // The cells were changed in the model directly, so the chart shows the gap only after this
    // redraw.
    w.redrawchart();
    EXPECT_EQ(lines(w, name).size(), 2u);
    EXPECT_EQ(legendnames(w).front(), name);
    // Still one entry per column pair: the second run adds none.
    EXPECT_EQ(legendnames(w).size(), static_cast<std::size_t>(s->chart.columns() / 2));
}

TEST_F(WindowTest, NoFlagsNothingDrawnTheWindowShown) {
    GraphWindow& w = open(onescale(), 1);
    // With every curve flag off there is nothing to plot, yet the redraw must leave the window
    // open with an empty chart.
    s->expectedcurve = s->empiricalcurve = s->optioncurve = s->bands = s->zones = false;
    w.redrawgraph(*s, 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(drawn(w).series().isEmpty());
}

TEST(ModelChart, PensMarkersAndColours) {
    // A width unit is 0.15 pixels, so 40 units give 6. One unit would give 0.15 and is raised to 1
    // pixel; 0 draws like the usual 10 units.
    EXPECT_EQ(penpixels(10), 1.5);
    EXPECT_EQ(penpixels(40), 6);
    EXPECT_EQ(penpixels(1), 1);
    EXPECT_EQ(penpixels(0), 1.5);
    ChartModel chart;
    chart.setcolumns(6);
    chart.setrows(1);
    // Each cell holds its own column number, so the curve at column 5 must come out with x 5 and y
    // 6, and a mixed-up column would show.
    for (std::int32_t c = 1; c <= 6; ++c) chartsetdataXY(chart, 1, c, static_cast<float>(c), 0);
    chart.label(1) = "a";
    chart.label(3) = "b";
    chart.label(5) = "c";
    // The middle curve is hidden so that positions in the description and column numbers part
    // ways.
    chart.style(3).hidden = true;
    CurveStyle& cross = chart.style(5);
    cross.markers = true;
    cross.crossmarker = true;
    cross.markerfill = 0xFF0000;
    cross.markeredge = 0x000000;
    // Switched off so that the colour set next is the one drawn; curve a keeps its default and is
    // compared with curvecolor() instead.
    cross.automaticcolor = false;
    cross.color = 0x0000FF;
    cross.width = 40;
    const ModelChart m = describemodel(chart);
    ASSERT_EQ(m.description.curves.size(), 2u);
    // Maps each described curve back to its model column: the second curve drawn is series 5, not
    // 3.
    EXPECT_EQ(m.series, (std::vector<std::int32_t>{1, 5}));
    const kelvor::graphs::Curve& c = m.description.curves[1];
    EXPECT_EQ(c.name, "c");
    EXPECT_EQ(c.x, std::vector<double>{5});
    EXPECT_EQ(c.y, std::vector<double>{6});
    EXPECT_EQ(c.linewidth, 6);
    EXPECT_EQ(c.markersize, 10);
    // A curve stores its colours as indexes into the description's colour table, so each is
    // compared through the table.
    EXPECT_EQ(m.description.colors[static_cast<std::size_t>(c.color)], 0x0000FFu);
    EXPECT_EQ(m.description.colors[static_cast<std::size_t>(c.markerfill)], 0xFF0000u);
    EXPECT_EQ(m.description.colors[static_cast<std::size_t>(c.markeredge)], 0x000000u);
    const kelvor::graphs::Curve& a = m.description.curves[0];
    EXPECT_EQ(m.description.colors[static_cast<std::size_t>(a.color)], curvecolor(chart, 1));
}

TEST_F(WindowTest, ACodeThatNamesNoGraphTypeDrawsTheFirst) {
    // Zero, a negative code and codes too large all fall back to type 1 instead of indexing the
    // type tables.
    for (std::int32_t code : {0, 14, 99, -3}) {
        GraphWindow& w = open(onescale(), code);
        EXPECT_EQ(s->ytype, 1) << code;
        EXPECT_EQ(w.windowTitle().toStdString(), "Category Probability Curves") << code;
        EXPECT_EQ(legendnames(w).size(), 3u) << code;
    }
}
