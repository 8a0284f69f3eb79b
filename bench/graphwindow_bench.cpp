// plotmill64's graph window on a large hand-over file (handover_bench write
// makes it): the file read, the window made and opened offscreen with its
// first graph drawn, then every graph type 1-11 switched to by its button,
// each switch timed from the press to the drawn chart, and graph type 12
// drawn by the "Multiple ICCs" OK for ten marked items and for all.
//
//     build/bench/graphwindow_bench FILE [code] [rounds]
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/fromhandover.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/selectiongrid.h"
#include "tools/graphs/enhanced/engine/selections.h"
#include "tools/graphs/enhanced/engine/startup.h"
#include "tools/graphs/enhanced/window/graphwindow.h"
#include "tools/graphs/handover/linesource.h"

namespace {

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: graphwindow_bench FILE [code] [rounds]\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const std::string path = argv[1];
    const std::int64_t code = argc > 2 ? std::atoll(argv[2]) : 2;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;

    const auto start = std::chrono::steady_clock::now();
    kelvor::plotmill64::DisplayState s;
    kelvor::plotmill64::GraphData g;
    g.bignamef = path;
    kelvor::graphs::LineSource source;
    if (!source.open(path)) return 1;
    if (const auto failure = kelvor::plotmill64::readhandover(source, g, "5.4.1-24")) {
        std::printf("refused: %s\n", failure->message.c_str());
        return 1;
    }
    const auto read = std::chrono::steady_clock::now();
    kelvor::plotmill64::initialflags(code, s);
    kelvor::plotmill64::GraphWindow window(s, g);
    window.show();
    const auto drawn = std::chrono::steady_clock::now();
    std::printf("read %.0f ms, window and first graph %.0f ms, together %.0f ms\n", ms(read - start), ms(drawn - read),
                ms(drawn - start));

    // The graph buttons of types 1-11, in type order.
    const struct {
        int type, button;
    } switches[] = {{1, 3}, {2, 6}, {3, 8}, {4, 9}, {5, 25}, {6, 19}, {7, 24}, {8, 22}, {9, 11}, {10, 27}, {11, 26}};
    for (const auto& sw : switches) {
        std::vector<double> times;
        for (int r = 0; r < rounds; ++r) {
            window.engine().doRightButtonAction(switches[(sw.type % 11)].button);  // from another type
            const auto t0 = std::chrono::steady_clock::now();
            window.engine().doRightButtonAction(sw.button);
            times.push_back(ms(std::chrono::steady_clock::now() - t0));
        }
        std::sort(times.begin(), times.end());
        std::printf("type %2d (button %2d): best %.1f ms, worst %.1f ms, %lld layers\n", sw.type, sw.button,
                    times.front(), times.back(), static_cast<long long>(window.engine().chart.layerend));
    }

    // Graph type 12 from the "Multiple ICCs" marks, as its OK draws it: ten
    // items spread over the file with all three curves each, then the model
    // curve of every item.
    kelvor::plotmill64::SelectionGrid& marks = s.multicc;
    kelvor::plotmill64::fillmultipleitems(marks, g);
    const std::int64_t items = marks.ListCount();
    for (std::int64_t k = 0; k < 10 && items > 0; ++k)
        for (std::int64_t c = 0; c <= 2; ++c) marks.mark(k * items / 10, c);
    auto timeok = [&](const char* what) {
        std::vector<double> times;
        for (int r = 0; r < rounds; ++r) {
            window.engine().doRightButtonAction(switches[0].button);  // from another type
            const auto t0 = std::chrono::steady_clock::now();
            kelvor::plotmill64::multipleitemsaction(window.engine(), kelvor::plotmill64::kSelectionOk);
            times.push_back(ms(std::chrono::steady_clock::now() - t0));
        }
        std::sort(times.begin(), times.end());
        std::printf("type 12, %s: best %.1f ms, worst %.1f ms, %lld layers\n", what, times.front(), times.back(),
                    static_cast<long long>(window.engine().chart.layerend));
    };
    timeok("10 items with every curve");
    kelvor::plotmill64::multipleitemsaction(window.engine(), kelvor::plotmill64::kSelectionClear);
    kelvor::plotmill64::multipleitemsaction(window.engine(), 5);  // "All Model"
    timeok("every item's model curve");
    return 0;
}
