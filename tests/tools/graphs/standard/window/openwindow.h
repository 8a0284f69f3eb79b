#pragma once
// plotmill32's graph window offscreen on a hand-over file started as the
// program starts it, and what the drawn chart shows read back from Qt
// Charts: the curves by their legend names, the axes' ranges and titles.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QValueAxis>
#include <memory>
#include <string>
#include <vector>

#include "tests/analysis/app/offscreenapp.h"
#include "tests/support/scratch.h"
#include "tests/tools/graphs/lib/handoverfixtures.h"
#include "tests/tools/graphs/standard/engine/recordinghost.h"
#include "tools/graphs/standard/chart/chartwidget.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/startup.h"
#include "tools/graphs/standard/window/graphwindow.h"
#include "tools/graphs/standard/window/windowlayout.h"

namespace kelvor::plotmill32::test {

class WindowTest : public kelvor::test::ScratchFolderTest {
protected:
    // The file started with graph-type code `code`, then the window on it.
    GraphWindow& open(const graphtest::Lines& lines, std::int32_t code, const std::string& name = "graph.txt") {
        kelvor::test::offscreenapp();
        window.reset();
        s = std::make_unique<GraphState>();
        const std::string path = dir + "/" + name;
        graphtest::writehandover(path, lines);
        // The start-up's replots fill the chart model, as the program's do.
        ReplotHost host;
        EXPECT_EQ(Main({std::to_string(code), path}, host, *s), std::nullopt);
        EXPECT_TRUE(host.failures.empty()) << host.failures.front();
        window = std::make_unique<GraphWindow>(*s);
        window->show();
        return *window;
    }
    void TearDown() override {
        window.reset();
        kelvor::test::ScratchFolderTest::TearDown();
    }
    std::unique_ptr<GraphState> s;
    std::unique_ptr<GraphWindow> window;
};

inline QChart& drawn(GraphWindow& w) { return *w.chartWidget()->chart(); }

// The legend's names of the curves drawn, in order (each curve listed once).
inline std::vector<std::string> legendnames(GraphWindow& w) {
    // The legend lays its entries out once events run.
    QApplication::processEvents();
    std::vector<std::string> names;
    for (QLegendMarker* m : drawn(w).legend()->markers())
        if (m->isVisible()) names.push_back(m->label().toStdString());
    return names;
}

inline QAbstractAxis* axis(GraphWindow& w, Qt::Orientation o) {
    const auto axes = drawn(w).axes(o);
    return axes.isEmpty() ? nullptr : axes.front();
}

struct Range {
    double low = 0, high = 0;
    int ticks = 0;
};
inline Range range(GraphWindow& w, Qt::Orientation o) {
    if (auto* v = qobject_cast<QValueAxis*>(axis(w, o))) return {v->min(), v->max(), v->tickCount()};
    if (auto* l = qobject_cast<QLogValueAxis*>(axis(w, o))) return {l->min(), l->max(), 0};
    return {};
}

inline std::string title(GraphWindow& w, Qt::Orientation o) {
    QAbstractAxis* a = axis(w, o);
    return a == nullptr ? std::string() : a->titleText().toStdString();
}

// The caption a button shows.
inline std::string caption(GraphWindow& w, const std::string& button) {
    return w.button(button)->property("caption").toString().toStdString();
}

inline std::string text(GraphWindow& w, const std::string& box) { return w.textbox(box)->text().toStdString(); }

}  // namespace kelvor::plotmill32::test
