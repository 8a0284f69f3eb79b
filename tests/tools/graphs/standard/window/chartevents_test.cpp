// Clicks on the chart and the display buttons, offscreen: the footnote of a
// click, the display states of a double click, the legend, "Set Color", the
// hidden curves across replots, the join button and the item list.
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>
#include <QtCharts/QChartView>
#include <gtest/gtest.h>

#include "tests/tools/graphs/standard/window/openwindow.h"
#include "tools/graphs/standard/engine/chartclicks.h"

using namespace kelvor::plotmill32;
using namespace kelvor::plotmill32::test;
using namespace kelvor::graphtest;

namespace {

QLineSeries* line(GraphWindow& w, const std::string& name) {
    for (QAbstractSeries* series : drawn(w).series())
        if (series->name().toStdString() == name) return qobject_cast<QLineSeries*>(series);
    return nullptr;
}

// Where point `index` of the series lies in the chart view.
QPoint onview(GraphWindow& w, QXYSeries* series, qsizetype index) {
    QChart& chart = drawn(w);
    const QPointF inchart = chart.mapToPosition(series->at(index), series);
    return w.chartWidget()->view()->mapFromScene(chart.mapToScene(inchart));
}

// A press (or a double click) of the left button at `at` on the chart.
void press(GraphWindow& w, QPoint at, QEvent::Type type = QEvent::MouseButtonPress) {
    QWidget* viewport = w.chartWidget()->view()->viewport();
    QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
    QApplication::processEvents();
}

}  // namespace

TEST_F(WindowTest, PressesOnTheChartFindTheNearestCurve) {
    GraphWindow& w = open(essays("essays-scales"), 1);
    QLineSeries* second = line(w, "Category probability: 2");
    ASSERT_NE(second, nullptr);
    const QPoint peak = onview(w, second, 70);
    EXPECT_EQ(w.chartWidget()->seriesat(peak), 3);
    EXPECT_EQ(w.chartWidget()->seriesat(peak + QPoint(0, 4)), 3);
    EXPECT_EQ(w.chartWidget()->seriesat(peak + QPoint(0, 12)), 0);
    press(w, peak);
    EXPECT_EQ(s->selectedseries, 3);
    EXPECT_EQ(w.chartWidget()->footnote()->text().toStdString(), "Category probability: 2");
    // The footnote's line took room: the curve lies elsewhere now.
    second = line(w, "Category probability: 2");
    press(w, onview(w, second, 70), QEvent::MouseButtonDblClick);
    EXPECT_EQ(s->selectedseries, 0);
    EXPECT_FALSE(w.chartWidget()->footnote()->isVisible());
    EXPECT_EQ(line(w, "Category probability: 2"), nullptr);
    // Away from every curve: no curve is chosen any more.
    w.act("MSChart1.click", 1);
    press(w, QPoint(5, 5));
    EXPECT_EQ(s->selectedseries, 0);
    // On the legend: it goes.
    const QRectF legend = drawn(w).legend()->sceneBoundingRect();
    press(w, w.chartWidget()->view()->mapFromScene(legend.center()));
    EXPECT_FALSE(drawn(w).legend()->isVisible());
    EXPECT_EQ(caption(w, "LegendButton"), "Display Legend");
}

TEST_F(WindowTest, AClickOnACurveNamesItUnderTheChart) {
    GraphWindow& w = open(essays("essays-scales"), 1);
    QLabel* footnote = w.chartWidget()->footnote();
    EXPECT_FALSE(footnote->isVisible());
    // The second curve's line is series 3.
    s->chart.x.crossing = 99;
    w.act("MSChart1.click", 3);
    EXPECT_EQ(s->selectedseries, 3);
    EXPECT_TRUE(footnote->isVisible());
    EXPECT_EQ(footnote->text().toStdString(), "Category probability: 2");
    EXPECT_EQ(footnote->font().pointSizeF(), 15);
    EXPECT_NE(footnote->styleSheet().indexOf(QStringLiteral("#%1").arg(curvecolor(s->chart, 3), 6, 16, QChar('0'))),
              -1);
    // Only the first click, on an empty footnote, re-applies the axes.
    EXPECT_EQ(s->chart.x.crossing, 0);
    s->chart.x.crossing = 99;
    w.act("MSChart1.click", 1);
    EXPECT_EQ(s->chart.x.crossing, 99);
    EXPECT_EQ(footnote->text().toStdString(), "Category probability: 1");
    // Past the names: an empty footnote, shown.
    w.act("MSChart1.click", 13);
    EXPECT_TRUE(footnote->isVisible());
    EXPECT_EQ(footnote->text().toStdString(), "");
    // A click that arrives while one is answered does nothing.
    QTimer::singleShot(0, &w, [&w] {
        EXPECT_TRUE(w.busychartclick());
        w.act("MSChart1.click", 5);
    });
    w.act("MSChart1.click", 3);
    EXPECT_FALSE(w.busychartclick());
    EXPECT_EQ(s->selectedseries, 3);
    EXPECT_EQ(footnote->text().toStdString(), "Category probability: 2");
    // A click on the footnote hides it; a replot empties it.
    w.act("MSChart1.footnote");
    EXPECT_FALSE(footnote->isVisible());
    w.act("MSChart1.click", 3);
    w.button("Command1Prob")->click();
    EXPECT_FALSE(footnote->isVisible());
    EXPECT_EQ(s->chart.footnote, "");
}

TEST_F(WindowTest, DoubleClicksHideCurvesAndSetColorThenColoursTheBackdrop) {
    GraphWindow& w = open(essays("essays-scales"), 1);
    std::uint32_t chosen = 0x00FF00;
    w.choosecolor = [&chosen] { return std::optional<std::uint32_t>(chosen); };
    // A colour for the curve clicked last.
    w.act("MSChart1.click", 1);
    w.button("Background")->click();
    EXPECT_EQ(curvecolor(s->chart, 1), 0x00FF00u);
    EXPECT_EQ(line(w, "Category probability: 1")->pen().color(), QColor(0, 255, 0));
    // A double click takes the description away and hides the line at once.
    w.act("MSChart1.doubleclick", 3);
    EXPECT_EQ(s->selectedseries, 0);
    EXPECT_FALSE(w.chartWidget()->footnote()->isVisible());
    EXPECT_EQ(line(w, "Category probability: 2"), nullptr);
    EXPECT_EQ(legendnames(w).size(), 4u);
    chosen = 0xFFFF00;
    w.button("Background")->click();
    EXPECT_EQ(w.chartWidget()->backdrop(), 0xFFFF00u);
    EXPECT_EQ(drawn(w).backgroundBrush().color(), QColor(255, 255, 0));
    // Cancelled: nothing changes.
    w.choosecolor = [] { return std::optional<std::uint32_t>(); };
    w.button("Background")->click();
    EXPECT_EQ(w.chartWidget()->backdrop(), 0xFFFF00u);
    // Hiding the last one shows them all.
    for (std::int32_t series : {1, 5, 7, 9}) w.act("MSChart1.doubleclick", series);
    EXPECT_EQ(legendnames(w).size(), 5u);
}

TEST_F(WindowTest, ALegendClickHidesIt) {
    GraphWindow& w = open(essays("essays-scales"), 1);
    EXPECT_TRUE(drawn(w).legend()->isVisible());
    EXPECT_EQ(caption(w, "LegendButton"), "Hide Legend");
    w.act("MSChart1.legend");
    EXPECT_FALSE(drawn(w).legend()->isVisible());
    EXPECT_EQ(caption(w, "LegendButton"), "Display Legend");
    // The replot keeps it hidden; the button shows it again.
    w.button("Command3")->click();
    EXPECT_FALSE(drawn(w).legend()->isVisible());
    w.button("LegendButton")->click();
    EXPECT_TRUE(drawn(w).legend()->isVisible());
    EXPECT_EQ(caption(w, "LegendButton"), "Hide Legend");
    // A press that names nothing forgets the curve clicked last.
    w.act("MSChart1.click", 1);
    w.act("MSChart1.elsewhere");
    EXPECT_EQ(s->selectedseries, 0);
}

TEST_F(WindowTest, AHiddenCurveStaysHiddenUntilAGraphTypeButton) {
    GraphWindow& w = open(twoelements(), 1);
    const std::vector<std::string> all = legendnames(w);
    ASSERT_EQ(all.size(), 3u);
    w.act("MSChart1.doubleclick", 1);
    ASSERT_EQ(legendnames(w).size(), 2u);
    // Item 2 has two curves, item 1 three: the first stays hidden on both.
    for (const char* button : {"Next", "Previous", "XscaleButton"}) {
        w.button(button)->click();
        EXPECT_TRUE(s->chart.style(1).hidden) << button;
        EXPECT_EQ(legendnames(w).size(), static_cast<std::size_t>(s->chart.columns() / 2 - 1)) << button;
    }
    w.act("List1", 1);
    EXPECT_EQ(s->currentitem, 2);
    EXPECT_FALSE(w.itemList()->isVisible());
    EXPECT_EQ(legendnames(w).size(), 1u);
    w.act("List1", 0);
    EXPECT_EQ(legendnames(w).size(), 2u);
    w.button("Command1Prob")->click();
    EXPECT_EQ(legendnames(w), all);
}

TEST_F(WindowTest, DisplayButtonsByGraphType) {
    GraphWindow& w = open(essays("essays-scales"), 1);
    // Items that are no elements: the relative axis only.
    EXPECT_FALSE(w.button("XscaleButton")->isVisible());
    EXPECT_FALSE(w.button("FlipButton")->isVisible());
    w.button("Command3")->click();
    EXPECT_TRUE(w.button("FlipButton")->isVisible());
    const std::string before = legendnames(w).front();
    w.button("FlipButton")->click();
    EXPECT_EQ(before.rfind("Cumulative probabilities up to: ", 0), 0u);
    EXPECT_EQ(legendnames(w).front().rfind("Cumulative probabilities above: ", 0), 0u);
    w.button("ThurstoneProb")->click();
    EXPECT_FALSE(w.button("FlipButton")->isVisible());
    GraphWindow& e = open(twoelements(), 1);
    EXPECT_TRUE(e.button("XscaleButton")->isVisible());
    e.button("XscaleButton")->click();
    EXPECT_EQ(caption(e, "XscaleButton"), "Relative x-axis");
    EXPECT_EQ(title(e, Qt::Horizontal), "Measure on latent variable");
    e.button("XscaleButton")->click();
    EXPECT_EQ(caption(e, "XscaleButton"), "Absolute x-axis");
    EXPECT_EQ(title(e, Qt::Horizontal), "Measure relative to item difficulty");
}

TEST_F(WindowTest, TheJoinButtonRotatesItsStyles) {
    GraphWindow& w = open(onescalecurves(), 2);
    ASSERT_TRUE(w.button("JoinButton")->isVisible());
    const std::pair<const char*, std::int32_t> steps[] = {{"Lines, None, Both, Points", 2},
                                                          {"None, Both, Points, Lines", 1},
                                                          {"Both, Points, Lines, None", -1},
                                                          {"Points, Lines, None, Both", 0}};
    EXPECT_EQ(caption(w, "JoinButton"), "Points, Lines, None, Both");
    for (const auto& [text, emplines] : steps) {
        w.button("JoinButton")->click();
        EXPECT_EQ(caption(w, "JoinButton"), text);
        EXPECT_EQ(s->emplines, emplines);
    }
}

TEST(ItemList, TenRowsAtMostCentredOverTheChart) {
    kelvor::test::offscreenapp();
    for (const auto& [items, rows] : {std::pair{12, 10}, std::pair{3, 3}}) {
        GraphState s;
        s.descriptions.resize(items);
        for (std::int32_t i = 1; i <= items; ++i) s.descriptions.set(i, "Item number " + std::to_string(i));
        GraphWindow w(s);
        w.show();
        w.button("SelectionButton")->click();
        QListWidget* list = w.itemList();
        ASSERT_TRUE(list->isVisible());
        EXPECT_EQ(list->count(), items);
        EXPECT_TRUE(list->font().underline());
        const double points = list->font().pointSizeF();
        EXPECT_EQ(list->height(), twipstopixels(static_cast<int>(points * rows * 20 * 1.4))) << items;
        // "Item number 12" or "Item number 3": the longest description.
        const int longest = items == 12 ? 14 : 13;
        EXPECT_EQ(list->width(), twipstopixels(static_cast<int>(points * longest * 20 * 0.5 + 300))) << items;
        const QRect chart = w.chartWidget()->geometry();
        EXPECT_LE(std::abs(list->geometry().center().x() - chart.center().x()), 1);
        EXPECT_LE(std::abs(list->geometry().center().y() - chart.center().y()), 1);
        // A second click fills nothing again.
        w.button("SelectionButton")->click();
        EXPECT_EQ(list->count(), items);
    }
}
