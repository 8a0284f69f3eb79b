// plotmill32's multiple-item graph (type 12) on a large hand-over file
// (handover_bench write makes it): the program started on it, the graph
// window made offscreen, items 1..N marked in the selection's three columns
// (model, empirical, information), and each redraw timed as the dialog's OK
// does it: the replot, the window's mirror of it and a paint of the window.
//
//     build/bench/manycurves_bench FILE [items] [rounds]
#include <QApplication>
#include <QPixmap>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "tools/graphs/standard/engine/buttons.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/replot.h"
#include "tools/graphs/standard/engine/selection.h"
#include "tools/graphs/standard/engine/startup.h"
#include "tools/graphs/standard/window/graphwindow.h"

namespace {

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

class QuietHost : public kelvor::plotmill32::EngineHost {
public:
    void message(const std::string& text, const std::string&) override { std::cerr << text << "\n"; }
    bool failure(const std::string& text) override {
        std::cerr << text << "\n";
        return true;
    }
    void recharj(kelvor::plotmill32::GraphState& s, std::int32_t keepseries) override {
        kelvor::plotmill32::Recharj(*this, s, keepseries);
    }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace kelvor::plotmill32;
    if (argc < 2) {
        std::fprintf(stderr, "usage: manycurves_bench FILE [items] [rounds]\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const std::string path = argv[1];
    const int items = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;

    GraphState state;
    QuietHost host;
    if (const auto status = Main({"2", path}, host, state)) {
        std::printf("refused: status %d\n", *status);
        return 1;
    }
    GraphWindow window(state);
    window.show();
    window.grab();

    state.multiccmarks.load(static_cast<std::int32_t>(state.descCj.bound()));
    const int marked = std::min<int>(items, state.multiccmarks.items());
    for (std::int32_t i = 1; i <= marked; ++i)
        for (int c = 0; c < kMarkColumns; ++c) state.multiccmarks.set(i, c, true);

    std::vector<double> times, painting;
    for (int r = 0; r < rounds; ++r) {
        press(window, state, "Command2ExEm");  // from another graph
        window.grab();
        const auto t0 = std::chrono::steady_clock::now();
        state.ytype = 12;
        window.recharj(state, 0);
        const auto t1 = std::chrono::steady_clock::now();
        window.grab();
        times.push_back(ms(std::chrono::steady_clock::now() - t0));
        painting.push_back(ms(std::chrono::steady_clock::now() - t1));
    }
    // The replot alone, into the chart model.
    std::vector<double> engine;
    for (int r = 0; r < rounds; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        state.ytype = 12;
        Recharj(host, state, 0);
        engine.push_back(ms(std::chrono::steady_clock::now() - t0));
    }
    std::sort(engine.begin(), engine.end());
    std::printf("type 12 replot alone: best %.1f ms, median %.1f ms\n", engine.front(), engine[engine.size() / 2]);
    std::sort(painting.begin(), painting.end());
    std::printf("type 12 painting of the window alone: best %.1f ms, median %.1f ms\n", painting.front(),
                painting[painting.size() / 2]);
    std::sort(times.begin(), times.end());
    std::printf("type 12, %d items in all three columns: best %.1f ms, median %.1f ms, worst %.1f ms, %d rows x %d "
                "columns\n",
                marked, times.front(), times[times.size() / 2], times.back(), state.chart.rows(), state.chart.columns());
    return 0;
}
