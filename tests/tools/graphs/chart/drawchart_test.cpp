// Charts drawn from descriptions, read back offscreen: series per run,
// clipping, legend entries, axes, colours, pens, the "X" marker, the plot
// rectangle and the picture.
#include "tools/graphs/chart/drawchart.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QScatterSeries>
#include <QValueAxis>
#include <gtest/gtest.h>
#include <utility>

#include "tests/analysis/app/offscreenapp.h"
#include "tests/tools/graphs/chart/legendentries.h"

namespace kelvor::graphs {
namespace {

constexpr Rgb red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, yellow = 0xFFFF80;

class DrawChart : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::offscreenapp(); }

    QGraphicsScene scene;
    QChart* chart = nullptr;  // owned by the scene

    void SetUp() override {
        chart = new QChart;
        scene.addItem(chart);
        chart->resize(650, 600);
    }

    void draw(const ChartDescription& d) { drawchart(d, *chart); }

    template <class Series>
    std::vector<Series*> seriesof() const {
        std::vector<Series*> found;
        for (QAbstractSeries* s : chart->series())
            if (auto* typed = qobject_cast<Series*>(s)) found.push_back(typed);
        return found;
    }

    std::vector<QLegendMarker*> shownentries() const {
        std::vector<QLegendMarker*> shown;
        for (QLegendMarker* m : chart->legend()->markers())
            if (m->isVisible()) shown.push_back(m);
        return shown;
    }

    // Every text the chart shows: title, axis titles and tick labels.
    QStringList texts() const {
        // Axes replaced by a redraw leave their items to the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList all;
        for (QGraphicsItem* item : chart->childItems()) {
            std::vector<QGraphicsItem*> todo{item};
            while (!todo.empty()) {
                QGraphicsItem* i = todo.back();
                todo.pop_back();
                if (auto* text = dynamic_cast<QGraphicsTextItem*>(i); text && text->isVisible())
                    all << text->toPlainText();
                for (QGraphicsItem* child : i->childItems()) todo.push_back(child);
            }
        }
        return all;
    }
};

Curve curve(std::vector<double> x, std::vector<double> y, const char* name = "curve") {
    Curve c;
    c.name = name;
    c.x = std::move(x);
    c.y = std::move(y);
    return c;
}

ChartDescription unitchart() {
    ChartDescription d;
    d.x = {"x", AxisScale::linear, 0, 5, 5};
    d.y = {"y", AxisScale::linear, 0, 5, 5};
    d.colors = {red, green, blue};
    return d;
}

TEST_F(DrawChart, ALineBreaksIntoRunsAtMissingPointsWithOneLegendEntry) {
    ChartDescription d = unitchart();
    // Runs 0-1 and 3-5; the lone point 7 draws no line.
    d.curves = {curve({0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, nopoint, 3, 4, 5, nopoint, 1, nopoint}, "Model ICC")};
    draw(d);
    auto lines = seriesof<QLineSeries>();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->points(), (QList<QPointF>{{0, 0}, {1, 1}}));
    EXPECT_EQ(lines[1]->points(), (QList<QPointF>{{3, 3}, {4, 4}, {5, 5}}));
    EXPECT_EQ(lines[1]->name(), "Model ICC");
    auto entries = shownentries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->label(), "Model ICC");
}

TEST_F(DrawChart, LegendListsOnlyListedCurvesOnTheirLinesElseTheirMarkers) {
    ChartDescription d = unitchart();
    d.curves = {curve({0, 1}, {0, 1}, "line"), curve({0, 1}, {1, 2}, "both"), curve({0, 1}, {2, 3}, "points"),
                curve({0, 1}, {3, 4}, "unlisted"), curve({0, 1}, {nopoint, nopoint}, "nothing shows")};
    d.curves[1].markers = true;
    d.curves[2].line = false;
    d.curves[2].markers = true;
    d.curves[3].listed = false;
    draw(d);
    QStringList labels;
    for (QLegendMarker* m : shownentries()) labels << m->label();
    EXPECT_EQ(labels, (QStringList{"line", "both", "points", "nothing shows"}));
    // Curve order is stacking order, a curve's markers over its line.
    std::vector<int> curves;
    for (QAbstractSeries* s : chart->series()) curves.push_back(curveofseries(*s));
    EXPECT_EQ(curves, (std::vector<int>{0, 1, 1, 2, 3, 4}));
    EXPECT_EQ(chart->series()[2]->type(), QAbstractSeries::SeriesTypeScatter);
    QLineSeries foreign;
    EXPECT_EQ(curveofseries(foreign), -1);

    // A legend hidden by one drawing shows every entry of the next.
    d.legend.visible = false;
    draw(d);
    d.legend.visible = true;
    draw(d);
    EXPECT_EQ(shownentries().size(), 4u);
}

TEST_F(DrawChart, ALegendNameIsCutToTheLegendsWidth) {
    // Names longer than the legend shows are cut with an ellipsis before the
    // chart lays them out (its own cutting grows with the square of their
    // length); a short name stays whole, and no character is split.
    ChartDescription d = unitchart();
    const std::string longname = std::string(100000, 'x');
    std::string accented;
    for (int i = 0; i < 50000; ++i) accented += "\xC3\xA9\xF0\x9F\x98\x80";  // é and an emoji outside the BMP
    d.curves = {curve({0, 1}, {0, 1}, "short"), curve({0, 1}, {1, 2}, longname.c_str()),
                curve({0, 1}, {2, 3}, accented.c_str())};
    d.legend.corner = Legend::Corner{10, 40};
    draw(d);
    const auto entries = shownentries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]->label(), "short");
    for (int k : {1, 2}) {
        const QString label = entries[static_cast<std::size_t>(k)]->label();
        EXPECT_LT(label.size(), 650) << k;
        EXPECT_TRUE(label.endsWith(QChar(0x2026))) << k;
        EXPECT_LE(QFontMetricsF(chart->legend()->font()).horizontalAdvance(label), 650 - 10) << k;
        EXPECT_EQ(QString::fromUtf8(label.toUtf8()), label) << k;  // whole characters only
    }
    const QString accentedlabel = entries[2]->label();
    EXPECT_TRUE(accentedlabel.startsWith(QString::fromUtf8("\xC3\xA9\xF0\x9F\x98\x80")));
    EXPECT_FALSE(accentedlabel.at(accentedlabel.size() - 2).isHighSurrogate());
}

TEST_F(DrawChart, ProbabilityCurvesFlatOnTheAxisAreNotListed) {
    // y 0..1 on a plot of 500 pixels: a pixel is .002. A marked curve is
    // listed when a point within x 0..5 lies .002 or more above 0; an
    // unmarked one whatever it holds.
    ChartDescription d = unitchart();
    d.y.high = 1;
    d.plotmargins = Margins{50, 50, 50, 50};
    d.curves = {curve({0, 5}, {.0019, .0015}, "flat"), curve({0, 5}, {0, .0021}, "a pixel"),
                curve({-1, -.5, 5.5, 6}, {.5, 0, 0, .5}, "rises outside the x range"),
                curve({0, 5}, {0, 0}, "unmarked")};
    for (int k : {0, 1, 2}) d.curves[static_cast<std::size_t>(k)].listedwhenseen = true;
    draw(d);
    QStringList labels;
    for (QLegendMarker* m : shownentries()) labels << m->label();
    EXPECT_EQ(labels, (QStringList{"a pixel", "unmarked"}));
    EXPECT_EQ(seriesof<QLineSeries>().size(), 4u);  // all still drawn
    // On a plot of 1000 pixels the first rises a pixel too.
    chart->resize(650, 1100);
    draw(d);
    EXPECT_EQ(shownentries().size(), 3u);
}

TEST_F(DrawChart, CurvesAreCutAtTheClipBox) {
    ChartDescription d = unitchart();
    d.x = {"x", AxisScale::linear, -2, 2, 4};
    d.y = {"y", AxisScale::linear, -10, 10, 4};
    d.clip = ClipBox{-2, 2, -10, 10};
    d.curves = {curve({-5, -1, 1, 5}, {0, 1, 2, 3})};
    d.curves[0].markers = true;
    draw(d);
    auto lines = seriesof<QLineSeries>();
    ASSERT_EQ(lines.size(), 1u);
    QList<QPointF> cut{{-2, 0.75}, {-1, 1}, {1, 2}, {2, 2.25}};
    EXPECT_EQ(lines[0]->points(), cut);
    auto scatters = seriesof<QScatterSeries>();
    ASSERT_EQ(scatters.size(), 1u);
    EXPECT_EQ(scatters[0]->points(), cut);
    // Without a box the curve is handed over whole.
    d.clip.reset();
    draw(d);
    EXPECT_EQ(seriesof<QLineSeries>()[0]->points(), (QList<QPointF>{{-5, 0}, {-1, 1}, {1, 2}, {5, 3}}));
}

TEST_F(DrawChart, LinearAxesHaveTheirFixedRangeAndDivisions) {
    struct Case {
        double low, high;
        int divisions;
        double wantlow, wanthigh;
        int wantticks;
    } cases[] = {
        {-2, 2, 4, -2, 2, 5},     {0, 1, 0, 0, 1, 2},           // 0 divisions: one span
        {1, 1, 10, 0.5, 1.5, 11},                               // a degenerate range widened
        {3, -3, 6, -3, 3, 7},     {0, 1, 1000000, 0, 1, 1001},  // the ticks stay bounded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + ".." + std::to_string(c.high));
        ChartDescription d = unitchart();
        d.y = {"y", AxisScale::linear, c.low, c.high, c.divisions};
        draw(d);
        auto axes = chart->axes(Qt::Vertical);
        ASSERT_EQ(axes.size(), 1);
        auto* y = qobject_cast<QValueAxis*>(axes[0]);
        ASSERT_NE(y, nullptr);
        EXPECT_DOUBLE_EQ(y->min(), c.wantlow);
        EXPECT_DOUBLE_EQ(y->max(), c.wanthigh);
        EXPECT_EQ(y->tickCount(), c.wantticks);
        EXPECT_EQ(y->minorTickCount(), 0);
    }
}

TEST_F(DrawChart, TickLabelsShowTwoDecimalsWithThousandsOrTheChartsOwn) {
    ChartDescription d = unitchart();
    d.x = {"Measure", AxisScale::linear, 0, 2469, 2, TickLabels::twodecimals};
    d.y = {"Probability", AxisScale::linear, -1, 1, 2, TickLabels::twodecimals};
    draw(d);
    QStringList shown = texts();
    for (const char* label : {"0.00", "1,234.50", "2,469.00", "-1.00", "1.00", "Measure", "Probability"})
        EXPECT_TRUE(shown.contains(label)) << label << " in " << shown.join("|").toStdString();
    d.x.labels = TickLabels::automatic;
    draw(d);
    EXPECT_FALSE(texts().contains("1,234.50"));
}

TEST_F(DrawChart, ALogAxisLeavesOutValuesNotAboveZeroAndSpansThePositiveOnes) {
    ChartDescription d = unitchart();
    d.y = {"Mean-square", AxisScale::log10, -5, 5, 10};
    d.curves = {curve({0, 1, 2, 3, 4}, {0.03, 0.5, 0, 450, 9}), curve({0, 1}, {-2, -1})};
    draw(d);
    auto* y = qobject_cast<QLogValueAxis*>(chart->axes(Qt::Vertical).value(0));
    ASSERT_NE(y, nullptr);
    EXPECT_DOUBLE_EQ(y->base(), 10);
    EXPECT_NEAR(y->min(), 0.01, 1e-12);
    EXPECT_NEAR(y->max(), 1000, 1e-8);
    QStringList shown = texts();
    for (const char* label : {"0.01", "0.1", "1", "10", "100", "1,000"})
        EXPECT_TRUE(shown.contains(label)) << label << " in " << shown.join("|").toStdString();
    auto lines = seriesof<QLineSeries>();
    // The first curve in two runs, the second only as its legend entry.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->points(), (QList<QPointF>{{0, 0.03}, {1, 0.5}}));
    EXPECT_EQ(lines[1]->points(), (QList<QPointF>{{3, 450}, {4, 9}}));
    EXPECT_TRUE(lines[2]->points().isEmpty());
}

TEST_F(DrawChart, ColoursComeFromTheTableAndOutsideItBlack) {
    ChartDescription d = unitchart();
    d.curves = {curve({0, 1}, {0, 1}), curve({0, 1}, {1, 2}), curve({0, 1}, {2, 3}), curve({0, 1}, {3, 4})};
    d.curves[1].color = 1;
    d.curves[2].color = 3;
    d.curves[3].color = -1;
    draw(d);
    auto lines = seriesof<QLineSeries>();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]->pen().color(), QColor(Qt::red));
    EXPECT_EQ(lines[1]->pen().color(), QColor(Qt::green));
    EXPECT_EQ(lines[2]->pen().color(), QColor(Qt::black));
    EXPECT_EQ(lines[3]->pen().color(), QColor(Qt::black));
}

TEST_F(DrawChart, DashedLinesRunFivePixelsOnFiveOffAtAnyWidth) {
    ChartDescription d = unitchart();
    for (double width : {1.0, 1.5, 6.0}) {
        d.curves = {curve({0, 1}, {0, 1}), curve({0, 1}, {1, 2})};
        d.curves[0].dashed = true;
        d.curves[0].linewidth = width;
        d.curves[1].linewidth = width;
        draw(d);
        auto lines = seriesof<QLineSeries>();
        ASSERT_EQ(lines.size(), 2u);
        QPen dashed = lines[0]->pen(), solid = lines[1]->pen();
        EXPECT_DOUBLE_EQ(dashed.widthF(), width);
        EXPECT_EQ(dashed.style(), Qt::CustomDashLine);
        ASSERT_EQ(dashed.dashPattern().size(), 2);
        EXPECT_DOUBLE_EQ(dashed.dashPattern()[0] * width, 5);
        EXPECT_DOUBLE_EQ(dashed.dashPattern()[1] * width, 5);
        EXPECT_EQ(solid.style(), Qt::SolidLine);
    }
}

TEST_F(DrawChart, MarkersAreADrawnXFilledAndEdged) {
    ChartDescription d = unitchart();
    d.curves = {curve({0, 1, 2}, {1, nopoint, 2})};
    d.curves[0].line = false;
    d.curves[0].markers = true;
    d.curves[0].markersize = 20;
    d.curves[0].markerfill = 0;
    d.curves[0].markeredge = 2;
    draw(d);
    auto scatters = seriesof<QScatterSeries>();
    ASSERT_EQ(scatters.size(), 1u);
    EXPECT_EQ(scatters[0]->points(), (QList<QPointF>{{0, 1}, {2, 2}}));
    EXPECT_DOUBLE_EQ(scatters[0]->markerSize(), 20);
    QImage x = scatters[0]->lightMarker();
    ASSERT_EQ(x.size(), QSize(20, 20));
    // Filled where the bars cross, edged at the corners, open between the arms.
    EXPECT_EQ(x.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(x.pixelColor(9, 9), QColor(Qt::red));
    EXPECT_EQ(x.pixelColor(10, 0).alpha(), 0);
    EXPECT_EQ(x.pixelColor(0, 10).alpha(), 0);
    QColor corner = x.pixelColor(0, 0);
    EXPECT_GT(corner.alpha(), 0);
    EXPECT_GT(corner.blue(), corner.red());
    EXPECT_TRUE(seriesof<QLineSeries>().empty());
}

TEST_F(DrawChart, ThePlotRectangleAndLegendFollowTheMargins) {
    ChartDescription d = unitchart();
    d.plotmargins = Margins{55, 40, 25, 90};
    d.legend.corner = Legend::Corner{55, 40};
    d.curves = {curve({0, 1}, {0, 1})};
    draw(d);
    EXPECT_EQ(chart->plotArea(), QRectF(55, 40, 570, 470));
    QLegend* legend = chart->legend();
    EXPECT_TRUE(legend->isVisible());
    EXPECT_FALSE(legend->isAttachedToChart());
    EXPECT_EQ(legend->geometry().topLeft(), QPointF(55, 560));
    // Hidden legend, 100 pixels below the plot.
    d.plotmargins = Margins{55, 40, 25, 60};
    d.legend.visible = false;
    draw(d);
    EXPECT_EQ(chart->plotArea(), QRectF(55, 40, 570, 500));
    EXPECT_FALSE(chart->legend()->isVisible());
    // Margins wider than the chart leave a plot of one pixel, not a negative one.
    chart->resize(62, 64);
    draw(d);
    EXPECT_EQ(chart->plotArea().size(), QSizeF(1, 1));
    chart->resize(0, 0);
    draw(d);
    EXPECT_LE(chart->plotArea().width(), 1);
    // Without margins the chart lays the plot and a docked legend out itself.
    d.plotmargins.reset();
    d.legend = Legend{};
    chart->resize(650, 600);
    draw(d);
    EXPECT_TRUE(chart->legend()->isAttachedToChart());
    EXPECT_EQ(chart->legend()->alignment(), Qt::AlignBottom);
    EXPECT_GT(chart->plotArea().width(), 300);
}

TEST_F(DrawChart, ALegendBandShowsOnlyWholeRows) {
    // Forty entries wrap into many rows under the plot; whatever the band,
    // a row shows whole or not at all, and the box keeps off the pixels
    // kept clear at the chart's bottom edge.
    struct Case {
        int band, clearbelow;
    };
    for (const Case c : {Case{20, 0}, Case{40, 0}, Case{95, 4}, Case{205, 4}, Case{400, 4}}) {
        ChartDescription d = unitchart();
        d.plotmargins = Margins{55, 40, 25, 50 + c.band};
        d.legend.corner = Legend::Corner{55, c.band, c.clearbelow};
        for (int k = 0; k < 40; ++k) d.curves.push_back(curve({0, 1}, {0, 1}, "Category probability: 10"));
        chart->resize(650, 900);
        draw(d);
        QLegend* legend = chart->legend();
        const QRectF box = legend->rect();
        EXPECT_EQ(legend->geometry().top(), 900 - c.band) << c.band;
        EXPECT_LE(legend->geometry().bottom(), 900 - c.clearbelow) << c.band;
        const std::vector<graphtest::LegendEntry> entries = graphtest::legendentries(*legend);
        ASSERT_EQ(entries.size(), 40u);
        int shown = 0;
        for (const graphtest::LegendEntry& entry : entries) {
            const QRectF seen = entry.rect.intersected(box);
            if (seen.isEmpty()) continue;
            ++shown;
            EXPECT_EQ(seen, entry.rect) << c.band << ": a row cut at " << box.height();
            EXPECT_EQ(entry.name, "Category probability: 10") << c.band;
        }
        // A band of a row or more shows some, named; the tallest shows every
        // entry, ending under the last row.
        if (c.band >= 40) {
            EXPECT_GT(shown, 0) << c.band;
        }
        if (c.band == 400) {
            EXPECT_EQ(shown, 40);
            EXPECT_LT(box.height(), c.band - c.clearbelow);
        }
    }
}

TEST_F(DrawChart, TitlesTakeTheirFonts) {
    ChartDescription d = unitchart();
    d.title = "Model = ?,?,?,R5";
    d.titlefont = {"", 18, true, true};
    d.axistitlefont = {"", 12, true, true};
    draw(d);
    EXPECT_EQ(chart->title(), "Model = ?,?,?,R5");
    EXPECT_DOUBLE_EQ(chart->titleFont().pointSizeF(), 18);
    EXPECT_TRUE(chart->titleFont().bold());
    EXPECT_TRUE(chart->titleFont().italic());
    for (QAbstractAxis* axis : chart->axes()) {
        EXPECT_DOUBLE_EQ(axis->titleFont().pointSizeF(), 12);
        EXPECT_TRUE(axis->titleFont().italic());
    }
}

TEST_F(DrawChart, AnEmptyDescriptionDrawsTitlesAndAxesOnlyAndARedrawReplacesAll) {
    ChartDescription d = unitchart();
    d.curves = {curve({0, 1}, {0, 1}), curve({0, 1}, {1, 2})};
    d.curves[1].markers = true;
    draw(d);
    ASSERT_EQ(chart->series().size(), 3);
    ChartDescription empty;
    empty.title = "Empty";
    draw(empty);
    EXPECT_TRUE(chart->series().isEmpty());
    EXPECT_EQ(chart->axes().size(), 2);
    EXPECT_TRUE(chart->legend()->markers().isEmpty());
    EXPECT_EQ(chart->title(), "Empty");
}

TEST_F(DrawChart, ThePictureShowsThePlotAndItsCurves) {
    ChartDescription d = unitchart();
    // Labels and a title wider than the left margin still leave the plot where it was asked.
    d.axistitlefont = {"", 12, true, true};
    d.x = {"Measure relative to item difficulty", AxisScale::linear, 0, 1, 2, TickLabels::twodecimals, 3};
    d.y = {"Category Probability", AxisScale::linear, 0, 1, 5, TickLabels::twodecimals, 3};
    d.plotbackground = yellow;
    d.grid = 0xFFFFFF;
    d.plotmargins = Margins{55, 40, 25, 90};
    d.curves = {curve({0, 1}, {0.55, 0.55})};
    d.curves[0].linewidth = 3;
    QImage picture = renderchart(d, 650, 600);
    ASSERT_EQ(picture.size(), QSize(650, 600));
    // y = 0.55 lies 0.45 of 470 pixels below the plot's top at 40.
    const QColor plot(0xFF, 0xFF, 0x80);
    EXPECT_EQ(picture.pixelColor(300, 251), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(300, 150), plot);
    EXPECT_EQ(picture.pixelColor(10, 580), QColor(Qt::white));
    // The y axis's line (3 pixels) on the plot's left edge, the frame over the
    // white grid line at the top and on the right edge.
    EXPECT_EQ(picture.pixelColor(55, 150), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(58, 150), plot);
    EXPECT_EQ(picture.pixelColor(300, 40), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(624, 150), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(625, 150), QColor(Qt::white));
    EXPECT_TRUE(renderchart(d, 0, 600).isNull());
    EXPECT_TRUE(renderchart(d, 650, -1).isNull());
}

}  // namespace
}  // namespace kelvor::graphs
