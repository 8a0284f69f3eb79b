// plotmill32 on a large hand-over file (handover_bench write makes it): the
// start-up (file read, graph types, axes, the first item's model and
// empirical curves in the chart model), the graph window made and its first
// graph drawn offscreen, then every graph type 1-11 switched to by its button,
// each switch timed from the press to the window drawn again (the replot,
// the window's mirror of it and a paint of the whole window). With `items`,
// first the multiple-item graph (type 12) with items 1..items marked in all
// three columns of its selection, redrawn as the dialog's OK does it, from
// another graph each time; the replot alone timed beside it.
//
//     build/bench/plotmill32_bench FILE [code] [rounds] [folder] [items]
//
// With a folder (not ""), the window of each type is saved there as typeN.png.
#include <QApplication>
#include <QEvent>
#include <QPixmap>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "tools/graphs/handover/linesource.h"
#include "tools/graphs/standard/engine/axes.h"
#include "tools/graphs/standard/engine/buttons.h"
#include "tools/graphs/standard/engine/curvegrid.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/fromhandover.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/graphtypes.h"
#include "tools/graphs/standard/engine/replot.h"
#include "tools/graphs/standard/engine/selection.h"
#include "tools/graphs/standard/engine/startup.h"
#include "tools/graphs/standard/window/graphwindow.h"

namespace {

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// What the event loop does after a press: the chart's removed parts deleted,
// then the window painted.
void drawnow(QWidget& window) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window.grab();
}

// The start-up's host: messages and failures on standard error, the first
// replot into the chart model only.
class QuietHost : public kelvor::plotmill32::EngineHost {
public:
    void message(const std::string& text, const std::string&) override { std::cerr << text << "\n"; }
    bool failure(const std::string& text) override {
        std::cerr << text << "\n";
        return true;
    }
    void redrawgraph(kelvor::plotmill32::GraphState& s, std::int32_t keepseries) override {
        kelvor::plotmill32::replotgraph(*this, s, keepseries);
    }
};

// Type 12 with items 1..`items` marked in all three columns.
void multipleitems(kelvor::plotmill32::GraphWindow& window, kelvor::plotmill32::GraphState& state, QuietHost& host,
                   int items, int rounds) {
    using namespace kelvor::plotmill32;
    state.multiccmarks.load(static_cast<std::int32_t>(state.descriptions.bound()));
    const int marked = std::clamp(items, 1, std::max(1, state.multiccmarks.items()));
    for (std::int32_t i = 1; i <= marked; ++i)
        for (int c = 0; c < kMarkColumns; ++c) state.multiccmarks.set(i, c, true);
    std::vector<double> times, engine;
    for (int r = 0; r < rounds; ++r) {
        press(window, state, "Command2ExEm");
        drawnow(window);
        const auto t0 = std::chrono::steady_clock::now();
        state.ytype = 12;
        window.redrawgraph(state, 0);
        drawnow(window);
        times.push_back(ms(std::chrono::steady_clock::now() - t0));
        const auto t1 = std::chrono::steady_clock::now();
        replotgraph(host, state, 0);
        engine.push_back(ms(std::chrono::steady_clock::now() - t1));
    }
    std::sort(times.begin(), times.end());
    std::sort(engine.begin(), engine.end());
    std::printf(
        "type 12, %d items in all three columns: best %.1f ms, median %.1f ms, worst %.1f ms (the replot "
        "alone: median %.1f ms), %d rows x %d columns\n",
        marked, times.front(), times[times.size() / 2], times.back(), engine[engine.size() / 2], state.chart.rows(),
        state.chart.columns());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: plotmill32_bench FILE [code] [rounds] [folder] [items]\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const std::string path = argv[1];
    const std::string code = argc > 2 ? argv[2] : "2";
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const std::string folder = argc > 4 ? argv[4] : "";

    // The start-up's chain, step by step.
    namespace p32 = kelvor::plotmill32;
    const auto start = std::chrono::steady_clock::now();
    p32::GraphState state;
    QuietHost host;
    const std::int32_t graphtype = p32::initialflags(std::atoi(code.c_str()), state);
    kelvor::graphs::LineSource lines;
    if (!lines.open(path)) {
        std::printf("cannot open %s\n", path.c_str());
        return 1;
    }
    try {
        p32::onlyonce(lines, host, state);
    } catch (const p32::EndProgram& end) {
        std::printf("refused: status %d\n", end.status);
        return 1;
    }
    const auto read = std::chrono::steady_clock::now();
    p32::Starting(state);
    p32::setaxesfromdata(state);
    const auto axes = std::chrono::steady_clock::now();
    p32::recomputemodelcurves(host, state, graphtype, 0);
    const auto loaded = std::chrono::steady_clock::now();
    std::printf("read %.0f ms, graph types and axes %.0f ms, first item's curves and replot %.0f ms\n",
                ms(read - start), ms(axes - read), ms(loaded - axes));
    kelvor::plotmill32::GraphWindow window(state);
    window.show();
    drawnow(window);
    const auto drawn = std::chrono::steady_clock::now();
    std::printf("start-up %.0f ms, window made and drawn %.0f ms, together %.0f ms\n", ms(loaded - start),
                ms(drawn - loaded), ms(drawn - start));

    if (argc > 5) multipleitems(window, state, host, std::atoi(argv[5]), rounds);

    // The graph buttons of types 1-11 in type order, with empirical curves
    // where the type has them.
    const struct {
        int type;
        const char* button;
    } switches[] = {{1, "Command1ProbEmp"}, {2, "Command2ExEm"}, {3, "Command3"},      {4, "Command4"},
                    {5, "Command5"},        {6, "Command6"},     {7, "ThurstoneProb"}, {8, "Command7"},
                    {9, "TCCButton"},       {10, "TIFButton"},   {11, "TRanButton"}};
    for (const auto& sw : switches) {
        std::vector<double> times;
        for (int r = 0; r < rounds; ++r) {
            kelvor::plotmill32::press(window, state, switches[sw.type % 11].button);  // from another type
            drawnow(window);
            const auto t0 = std::chrono::steady_clock::now();
            kelvor::plotmill32::press(window, state, sw.button);
            drawnow(window);
            times.push_back(ms(std::chrono::steady_clock::now() - t0));
        }
        if (!folder.empty())
            window.grab().save(QString::fromStdString(folder + "/type" + std::to_string(sw.type) + ".png"));
        std::sort(times.begin(), times.end());
        std::printf("type %2d (%s): best %.1f ms, worst %.1f ms, %d rows x %d columns\n", sw.type, sw.button,
                    times.front(), times.back(), state.chart.rows(), state.chart.columns());
    }
    return 0;
}
