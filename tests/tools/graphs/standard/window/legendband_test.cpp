// plotmill32's legend band offscreen: on a Poisson scale's many legend rows
// and on short legends it shows whole rows only, each clear of the controls
// laid on the panel below the chart; rows the band was not reckoned to need
// get their room.
#include <QFontMetrics>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <gtest/gtest.h>

#include "tests/tools/graphs/chart/legendentries.h"
#include "tests/tools/graphs/standard/window/openwindow.h"
#include "tools/graphs/standard/engine/chartmodel.h"

using namespace kelvor::plotmill32;
using namespace kelvor::plotmill32::test;
using namespace kelvor::graphtest;

namespace {

// A rectangle of the legend's coordinates in the panel's.
QRectF onpanel(GraphWindow& w, const QRectF& inlegend) {
    QChartView& view = *w.chartWidget()->view();
    const QRectF inview = view.viewportTransform().mapRect(drawn(w).legend()->mapRectToScene(inlegend));
    return inview.translated(view.viewport()->mapTo(w.panel(), QPoint(0, 0)));
}

// The panel's shown controls other than the chart that lie over `r`.
std::vector<std::string> controlsover(GraphWindow& w, const QRectF& r) {
    std::vector<std::string> over;
    for (QWidget* c : w.panel()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (c != w.chartWidget() && c->isVisible() && QRectF(c->geometry()).intersects(r))
            over.push_back(c->objectName().toStdString());
    return over;
}

// How many of the legend's entries show, after checking that each shows
// whole, named, within the chart and clear of the controls over it; -1
// when the legend is hidden.
int shownwhole(GraphWindow& w, const std::string& at) {
    QApplication::processEvents();
    QLegend& legend = *drawn(w).legend();
    if (!legend.isVisible()) return -1;
    // What the legend's box shows, within the chart.
    const QRectF shown = onpanel(w, legend.rect()).intersected(QRectF(w.chartWidget()->geometry()));
    int whole = 0;
    for (const LegendEntry& e : legendentries(legend)) {
        const QRectF entry = onpanel(w, e.rect);
        if (!entry.intersects(shown)) continue;
        ++whole;
        EXPECT_FALSE(e.name.isEmpty()) << at << ": row at " << entry.top();
        EXPECT_TRUE(shown.contains(entry)) << at << ": row at " << entry.top() << " cut at " << shown.bottom();
        EXPECT_EQ(controlsover(w, entry), std::vector<std::string>()) << at << ": row at " << entry.top();
    }
    return whole;
}

}  // namespace

TEST_F(WindowTest, APoissonLegendShowsWholeRowsAboveTheSliders) {
    // The Poisson counts' curves fill more legend rows than the band's third
    // of the chart holds, at the laid-out size and in a taller window.
    for (const int taller : {0, 150}) {
        GraphWindow& w = open(countscales("count-poisson-scales"), 1);
        if (taller > 0) {
            w.resize(w.width(), w.height() + taller);
            w.panel()->resize(w.panel()->width(), w.panel()->height() + taller);
        }
        const int whole = shownwhole(w, std::to_string(taller) + " taller");
        // Some rows show, not all.
        EXPECT_GT(whole, 0) << taller;
        EXPECT_LT(whole, static_cast<int>(legendentries(*drawn(w).legend()).size())) << taller;
    }
}

TEST_F(WindowTest, AShortLegendShowsEveryEntryWholeAboveTheSliders) {
    // Five categories on a binomial-trials scale: one or two rows, all shown.
    GraphWindow& w = open(countscales("count-binomial-scales"), 1);
    EXPECT_EQ(shownwhole(w, "binomial"), 5);
    // The Poisson scale's expected score: one entry.
    GraphWindow& e = open(countscales("count-poisson-scales"), 2);
    EXPECT_EQ(shownwhole(e, "expected score"), static_cast<int>(legendentries(*drawn(e).legend()).size()));
}

TEST_F(WindowTest, LegendRowsBeyondTheReckoningGetTheirRoom) {
    // Names alternately about half the legend's width and one letter: the
    // legend puts each long name on a row of its own after the first, one
    // row more than the band is reckoned to need; it grows to show them all.
    kelvor::test::offscreenapp();
    ChartWidget chart;
    chart.resize(665, 617);
    chart.show();
    QFont font;
    font.setPointSizeF(8);
    QString longname;
    while (QFontMetrics(font).horizontalAdvance(longname) < 310) longname += QLatin1Char('W');
    ChartModel model;
    model.setrows(2);
    model.setcolumns(8);
    for (std::int32_t column = 1; column <= 7; column += 2) {
        model.label(column) = column % 4 == 1 ? longname.toStdString() : "a";
        for (std::int32_t row = 1; row <= 2; ++row) {
            model.put(row, column, static_cast<float>(row), false);
            model.put(row, column + 1, static_cast<float>(row) / 3, false);
        }
    }
    chart.draw(model);
    QLegend& legend = *chart.chart()->legend();
    const std::vector<LegendEntry> entries = legendentries(legend);
    ASSERT_EQ(entries.size(), 4u);
    for (const LegendEntry& e : entries)
        EXPECT_TRUE(legend.rect().contains(e.rect)) << e.name.toStdString() << " at " << e.rect.top();
}

TEST_F(WindowTest, EveryLegendEntryShowsItsWholeNameAtEveryWidth) {
    // Names of unlike widths, a longer one after shorter ones: at every
    // width of the chart each entry lies inside the legend's box with its
    // whole name, none cut at the box's right edge.
    kelvor::test::offscreenapp();
    const std::vector<std::string> names = {"Category probability: 1 weak",      "Category probability: 2 fair",
                                            "Category probability: 3 good",      "Category probability: 4 strong",
                                            "Category probability: 5 excellent", "a",
                                            "Category probability: 10"};
    ChartModel model;
    model.setrows(2);
    model.setcolumns(2 * static_cast<std::int32_t>(names.size()));
    for (std::size_t k = 0; k < names.size(); ++k) {
        const std::int32_t column = 2 * static_cast<std::int32_t>(k) + 1;
        model.label(column) = names[k];
        for (std::int32_t row = 1; row <= 2; ++row) {
            model.put(row, column, static_cast<float>(row), false);
            model.put(row, column + 1, static_cast<float>(k + row) / 10, false);
        }
    }
    ChartWidget chart;
    chart.show();
    for (int width = 400; width <= 1600; width += 13) {
        chart.resize(width, 700);
        chart.draw(model);
        QApplication::processEvents();
        QLegend& legend = *chart.chart()->legend();
        const std::vector<LegendEntry> entries = legendentries(legend);
        ASSERT_EQ(entries.size(), names.size()) << width;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            EXPECT_EQ(entries[k].name.toStdString(), names[k]) << width;
            EXPECT_TRUE(legend.rect().contains(entries[k].rect))
                << width << ": " << names[k] << " from " << entries[k].rect.left() << " to " << entries[k].rect.right()
                << " in a box to " << legend.rect().right();
        }
    }
}
