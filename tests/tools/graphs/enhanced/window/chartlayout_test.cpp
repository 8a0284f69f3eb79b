// plotmill64's chart: the layer records and point table mapped onto the
// shared chart description, and the chart the window's canvas then shows,
// read back from Qt Charts.
#include "tools/graphs/enhanced/chart/chartlayout.h"

#include <QApplication>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "tests/analysis/app/offscreenapp.h"
#include "tests/tools/graphs/enhanced/engine/reading.h"
#include "tools/graphs/enhanced/chart/graphcanvas.h"
#include "tools/graphs/enhanced/engine/axes.h"
#include "tools/graphs/enhanced/engine/charttables.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/startup.h"
#include "tools/graphs/enhanced/window/graphwindow.h"

using namespace kelvor::plotmill64;
namespace graphs = kelvor::graphs;

namespace {

// Three layers of five points: 1 a model curve, 2 not displayed, 3 empirical
// with markers of 10 pixels; x -2..2 shown, y 0..1.
struct Tables {
    ChartTables t;
    AxisScales axes;
    DisplayState s;
    Tables() {
        fillcolortable(s);
        s.ytype = 1;
        s.xtype = 1;
        // The shown range -2..2 and the 4 divisions are what the axis test reads back. Entry 1 is
        // used because xtype and ytype are 1.
        axes.xhold[1] = {4, -4, 4, -2, 2, 1};
        axes.yhold[1].ylowshown = 0;
        axes.yhold[1].yhighshown = 1;
        axes.yhold[1].ydivisions = 5;
        // Two columns per layer, so three layers need six. Both counts are set before redimdataxy
        // sizes the table from them.
        t.xyplotcolumncount = 6;
        t.xyplotrowcount = 5;
        t.redimdataxy();
        t.sizelayers(3);
        for (std::int64_t k = 1; k <= 3; ++k) {
            for (std::int64_t j = 1; j <= 5; ++j) {
                // Layer k keeps x in column 2k-1 and y in column 2k, so layer 3 uses columns 5 and
                // 6. Rows 1 to 5 give x -2..2 and y 0.1..0.5.
                t.chartsetdataXY(j, 2 * k - 1, double(j) - 3, 0);
                t.chartsetdataXY(j, 2 * k, 0.1 * double(j), 0);
            }
            LayerRecord& l = t.layer(k);
            // The colour code equals the layer number, so a curve's colour tells which layer it
            // came from.
            l.mbscolorcode = k;
            l.mbslinewidth = 3;
            l.mbslinestyle = kSolid;
            l.mbscurvenames = "layer " + std::to_string(k);
            l.mbsdisplay = k != 2;
        }
        // Only layer 3 gets a point size, which is what makes it the layer with markers.
        t.layer(3).mbspointsize = 10;
        t.MBSLegendVisible = true;
    }
    // Describing also writes to its arguments: the tests read t.layerend, row 0 of the table and
    // s.colorcode afterwards. It can be called again after a change to t, axes or s.
    graphs::ChartDescription describe() { return describechart(t, axes, s); }
};

}  // namespace

TEST(ChartLayout, DrawnLayersBecomeCurvesAndOnlyLinesAreListed) {
    Tables c;
    const graphs::ChartDescription d = c.describe();
    // Layer 2 is left out, so a curve's index is not its layer number: curves[1] is layer 3.
    ASSERT_EQ(d.curves.size(), 2u);
    EXPECT_EQ(d.curves[0].name, "layer 1");
    EXPECT_EQ(d.curves[0].x, (std::vector<double>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(d.curves[0].color, 1);
    EXPECT_TRUE(d.curves[0].line);
    EXPECT_FALSE(d.curves[0].markers);
    EXPECT_EQ(d.curves[1].name, "layer 3");
    EXPECT_TRUE(d.curves[1].markers);
    EXPECT_EQ(d.curves[1].markersize, 10);
    EXPECT_EQ(d.curves[1].markerfill, 3);
    EXPECT_EQ(d.curves[1].markeredge, 6);
    // Row 0 of drawn layers holds no value; the hidden layer's stays 0.
    for (std::int64_t column : {1, 2, 5, 6}) EXPECT_TRUE(std::isnan(c.t.dataXY(column, 0))) << column;
    for (std::int64_t column : {3, 4}) EXPECT_EQ(c.t.dataXY(column, 0), 0) << column;
    // The hidden layer counts here: layerend is 3 although only two curves come out.
    EXPECT_EQ(c.t.layerend, 3);
    EXPECT_EQ(c.s.colorcode, 3);
}

TEST(ChartLayout, EmpiricalLayersByPointStyleAndSmoothing) {
    struct Case {
        std::int64_t emplines;
        double rho;
        bool line, markers;
    };
    // With rho 0, style 0 gives line and markers, 1 the line, 2 the markers and -1 neither. A rho
    // of 0.5 takes the markers away, so style 2 has nothing left to draw.
    for (const Case& k : {Case{0, 0, true, true}, Case{1, 0, true, false}, Case{2, 0, false, true},
                          Case{-1, 0, false, false}, Case{0, 0.5, true, false}, Case{2, 0.5, false, false}}) {
        Tables c;
        c.s.emplines = k.emplines;
        c.s.RHO = k.rho;
        const graphs::ChartDescription d = c.describe();
        // The model curve is drawn whatever the style.
        ASSERT_GE(d.curves.size(), 1u);
        EXPECT_TRUE(d.curves[0].line);
        const bool drawn = k.line || k.markers;
        // An empirical layer with neither line nor markers yields no curve at all, so curves[1]
        // must not be read in that case.
        ASSERT_EQ(d.curves.size(), drawn ? 2u : 1u) << k.emplines << " " << k.rho;
        if (!drawn) continue;
        EXPECT_EQ(d.curves[1].line, k.line) << k.emplines << " " << k.rho;
        EXPECT_EQ(d.curves[1].markers, k.markers) << k.emplines << " " << k.rho;
        // The legend entry follows the line: with style 2 and rho 0 the curve is drawn as markers
        // but not listed.
        EXPECT_EQ(d.curves[1].listed, k.line);
    }
}

TEST(ChartLayout, LooksMarginsLegendAndAxes) {
    Tables c;
    c.t.layer(1).mbslinestyle = kDashed;
    c.t.layer(3).mbscolorcode = 99;
    c.s.leftmargin = 70;
    c.s.bottommargin = 60;
    c.t.mbstitle = "1. Ana";
    c.t.mbsxtitle = "Measure relative to item difficulty";
    graphs::ChartDescription d = c.describe();
    EXPECT_TRUE(d.curves[0].dashed);
    EXPECT_FALSE(d.curves[1].dashed);
    EXPECT_EQ(d.curves[1].color, -1);  // outside the table: black
    EXPECT_EQ(d.colors.size(), 21u);
    // The margins are optional and a failed EXPECT would go on to dereference them, hence the
    // ASSERT; the legend corner and the clip are guarded the same way.
    ASSERT_TRUE(d.plotmargins);
    EXPECT_EQ(d.plotmargins->left, 70);
    EXPECT_EQ(d.plotmargins->top, 40);
    EXPECT_EQ(d.plotmargins->right, 25);
    // The bottom margin of 60 plus 50 for the visible legend. With the legend hidden, further
    // down, it is 60 again.
    EXPECT_EQ(d.plotmargins->bottom, 110);
    ASSERT_TRUE(d.legend.corner);
    // The legend's corner reuses the two margins set above: 70 from the left, 60 from the bottom.
    EXPECT_EQ(d.legend.corner->left, 70);
    EXPECT_EQ(d.legend.corner->frombottom, 60);
    EXPECT_EQ(d.title, "1. Ana");
    EXPECT_TRUE(d.titlefont.bold && d.titlefont.italic);
    EXPECT_EQ(d.titlefont.points, 18);
    EXPECT_EQ(d.axistitlefont.points, 12);
    EXPECT_EQ(d.x.title, "Measure relative to item difficulty");
    EXPECT_EQ(d.x.low, -2);
    EXPECT_EQ(d.x.high, 2);
    EXPECT_EQ(d.x.divisions, 4);
    EXPECT_EQ(d.x.labels, graphs::TickLabels::twodecimals);
    EXPECT_EQ(d.x.linewidth, 3);
    EXPECT_EQ(d.y.divisions, 5);
    // The clip rectangle is the shown range of both axes, x from -2 and y up to 1.
    ASSERT_TRUE(d.clip);
    EXPECT_EQ(d.clip->xlow, -2);
    EXPECT_EQ(d.clip->yhigh, 1);

    c.t.MBSLegendVisible = false;
    d = c.describe();
    EXPECT_FALSE(d.legend.visible);
    EXPECT_EQ(d.plotmargins->bottom, 60);

    struct Type {
        std::int64_t ytype;
        graphs::AxisScale scale;
        graphs::TickLabels labels;
    };
    // Types 8 and 11 take a log axis. Of the two linear ones, 2 keeps two-decimal labels while 9
    // leaves the labels automatic.
    for (const Type& k : {Type{2, graphs::AxisScale::linear, graphs::TickLabels::twodecimals},
                          Type{8, graphs::AxisScale::log10, graphs::TickLabels::automatic},
                          Type{9, graphs::AxisScale::linear, graphs::TickLabels::automatic},
                          Type{11, graphs::AxisScale::log10, graphs::TickLabels::automatic}}) {
        c.s.ytype = k.ytype;
        d = c.describe();
        EXPECT_EQ(d.y.scale, k.scale) << k.ytype;
        EXPECT_EQ(d.y.labels, k.labels) << k.ytype;
    }
    // Without divisions the x labels turn automatic; with 4 they had two decimals.
    c.axes.xhold[1].xdivisions = 0;
    EXPECT_EQ(c.describe().x.labels, graphs::TickLabels::automatic);
}

TEST(ChartLayout, AnEmptyTableDescribesTitlesAxesAndNoCurves) {
    Tables c;
    // Only the table is replaced; the axes and the display state keep the fixture's values.
    c.t = ChartTables{};
    c.t.mbstitle = "Test Characteristic Curve";
    const graphs::ChartDescription d = c.describe();
    EXPECT_TRUE(d.curves.empty());
    EXPECT_EQ(d.title, "Test Characteristic Curve");
    EXPECT_EQ(c.t.layerend, 0);
}

namespace {

// A window with its first graph drawn. The window works on s and g themselves, so tests change s
// and render again. w is declared last and so is destroyed first, while both still exist.
struct Shown {
    DisplayState s;
    GraphData g;
    std::unique_ptr<GraphWindow> w;
    explicit Shown(std::int64_t code,
                   const kelvor::graphtest::Lines& lines = kelvor::graphtest::essays("essays-facet1")) {
        // Qt needs the application object before any widget is made.
        kelvor::test::offscreenapp();
        g = std::move(kelvor::graphtest::readfile(lines).g);
        initialflags(code, s);
        w = std::make_unique<GraphWindow>(s, g);
        w->show();
    }
    QChart& chart() { return *w->canvas()->chart(); }
    // Counts only the entries on view; markers that are present but hidden are skipped.
    int visiblemarkers() {
        int n = 0;
        for (QLegendMarker* m : chart().legend()->markers())
            if (m->isVisible()) ++n;
        return n;
    }
};

}  // namespace

TEST(ChartOnCanvas, TheFirstGraphFillsTheCanvas) {
    Shown t(1);
    QChart& chart = t.chart();
    // The plot area below is this size less the margins: 55 + 570 + 25 = 650 across and 40 + 500 +
    // 60 = 600 down.
    EXPECT_EQ(chart.size(), QSizeF(650, 600));
    // Legend hidden at first: the plot reaches 60 pixels above the bottom.
    EXPECT_EQ(chart.plotArea(), QRectF(55, 40, 570, 500));
    EXPECT_EQ(chart.title(), "1. Ana");
    const auto series = chart.series();
    EXPECT_EQ(series.size(), t.w->engine().chart.layerend);
    auto* x = qobject_cast<QValueAxis*>(chart.axes(Qt::Horizontal).value(0));
    // The cast gives null for a missing axis as well as for one of another kind, such as a log
    // axis.
    ASSERT_NE(x, nullptr);
    const XTemplate& shown = t.w->engine().axes.xhold[std::size_t(t.s.xtype)];
    EXPECT_EQ(x->min(), shown.xlowshown);
    EXPECT_EQ(x->max(), shown.xhighshown);
    // Ticks stand at both ends of the range, so there is one more than the divisions.
    EXPECT_EQ(x->tickCount(), shown.xdivisions + 1);
    EXPECT_EQ(x->titleText(), "Measure relative to item difficulty");

    // The legend button: the plot makes room for the legend's band.
    t.w->engine().doRightButtonAction(12);
    // The plot loses 30 pixels of height, from 500 to 470; its top and width stay, and the legend
    // lines up with its left edge at 55.
    EXPECT_EQ(chart.plotArea(), QRectF(55, 40, 570, 470));
    EXPECT_TRUE(chart.legend()->isVisible());
    EXPECT_EQ(chart.legend()->geometry().topLeft(), QPointF(55, 560));
    EXPECT_EQ(t.visiblemarkers(), t.w->engine().chart.layerend);
    EXPECT_FALSE(t.s.rendering);
}

TEST(ChartOnCanvas, EveryGraphTypeDrawsAndRedrawsAtEverySize) {
    for (std::int64_t code = 1; code <= 13; ++code) {
        Shown t(code);
        EXPECT_FALSE(t.s.rendering) << code;
        // 830 by 712 has to come last: the check after the loop expects the chart size that
        // belongs to it. 62 by 64 is smaller than the chart alone.
        for (QSize size : {QSize(930, 812), QSize(62, 64), QSize(200, 150), QSize(830, 712)}) {
            t.w->resize(size);
            QApplication::processEvents();
            EXPECT_FALSE(t.s.rendering) << code;
        }
        EXPECT_EQ(t.chart().size(), QSizeF(650, 600)) << code;
    }
}

TEST(ChartOnCanvas, BadDrawingInputDrawsWithoutHarm) {
    Shown t(1);
    GraphEngine& e = t.w->engine();
    // A collapsed y range, a colour outside the table, then a log axis over
    // values that are not positive.
    YTemplate& y = e.axes.yhold[1];
    y.ylowshown = y.yhighshown = 0.5;
    e.chart.layer(1).mbscolorcode = 99;
    t.w->render();
    EXPECT_FALSE(t.s.rendering);
    auto* axis = qobject_cast<QValueAxis*>(t.chart().axes(Qt::Vertical).value(0));
    ASSERT_NE(axis, nullptr);
    // The collapsed range 0.5..0.5 is replaced by 0..1.
    EXPECT_EQ(axis->min(), 0);
    EXPECT_EQ(axis->max(), 1);
    t.s.ytype = 8;
    // Column 2 holds the y values of layer 1. Data rows start at 1, so row 0 is left alone.
    for (std::int64_t j = 1; j <= e.chart.dataXY.rows(); ++j) e.chart.dataXY.put(2, j, -1);
    t.w->render();
    EXPECT_NE(qobject_cast<QLogValueAxis*>(t.chart().axes(Qt::Vertical).value(0)), nullptr);
    // An empty table draws titles and axes, no curves.
    e.chart = ChartTables{};
    t.w->render();
    EXPECT_TRUE(t.chart().series().isEmpty());
    // One horizontal and one vertical axis remain, though no series is attached to them.
    EXPECT_EQ(t.chart().axes().size(), 2);
    // A nested call draws nothing and leaves the flag as it was.
    t.s.rendering = true;
    // The flag set by hand stands for a drawing already under way, so this call must return
    // without clearing it.
    t.w->render();
    EXPECT_TRUE(t.s.rendering);
    t.s.rendering = false;
}

TEST(ChartOnCanvas, CountCategoriesAndAPoissonLegend) {
    // Labels of the visible legend entries, in legend order.
    auto names = [](Shown& t) {
        std::vector<std::string> shown;
        for (QLegendMarker* m : t.chart().legend()->markers())
            if (m->isVisible()) shown.push_back(m->label().toStdString());
        return shown;
    };
    // Minikel's binomial-trials scale on counts 0..4: each category named by its count.
    {
        Shown t(1, kelvor::graphtest::countscales("count-binomial-scales"));
        t.w->engine().doRightButtonAction(12);
        EXPECT_EQ(names(t), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    }
    // Poisson counts over x -3..3 (worked out as for plotmill32): categories
    // up to 31 rise above a pixel of the plot, 36 on never do; all are drawn.
    Shown t(1, kelvor::graphtest::countscale(2, 1, 60));
    t.w->engine().doRightButtonAction(12);
    const std::vector<std::string> shown = names(t);
    for (const char* k : {"0 n0", "1", "20 n20", "31 n31"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), k), shown.end()) << k;
    for (const char* k : {"36 n36", "60 n60"}) EXPECT_EQ(std::find(shown.begin(), shown.end(), k), shown.end()) << k;
    // Counts 0 to 36 would make 37 entries; with 36 and up hidden there must be fewer.
    EXPECT_LT(shown.size(), 37u);
    // Counts 0 to 60 make 61 layers: dropping a name from the legend does not drop its curve.
    EXPECT_EQ(t.w->engine().chart.layerend, 61);
}
