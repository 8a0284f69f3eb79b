// Reading a large graph hand-over file as plotmill64 (read) or plotmill32
// (standard) does at start-up: the file of 1,000 elements with 6 categories
// and empirical curves, written by the suite's own writer, then read (line
// source and reader) several times, in a process of its own so that the peak
// memory is the reader's.
//
//     build/bench/handover_bench write FILE
//     build/bench/handover_bench read FILE [repeats]
//     build/bench/handover_bench standard FILE [repeats]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "analysis/output/graphdata.h"
#include "analysis/output/graphhandoff.h"
#include "tools/graphs/enhanced/engine/fromhandover.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/handover/linesource.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/fromhandover.h"
#include "tools/graphs/standard/engine/graphstate.h"

namespace {

// 1,000 elements of one 0-5 scale spread over -3..3 logits, 300 occupied
// bins each, 26 bins in each of the 6,000 category cells, 1,600 test bins:
// about 1.55 million lines.
std::vector<std::string> benchfile() {
    kelvor::HandoverInput in;
    in.uscale = 1;
    in.hardware = 80;
    in.elements = true;
    in.maxcategory = 5;
    const int items = 1000, bins = 300, cellbins = 26;
    for (int i = 0; i < items; ++i) {
        kelvor::HandoverItem item;
        item.top = 5;
        item.measure = -3.0f + 6.0f * static_cast<float>(i) / (items - 1);
        item.description = std::to_string(i + 1) + ". Element " + std::to_string(i + 1);
        item.thresholds = {0, -2.1f, -1.05f, 0.02f, 1.07f, 2.13f};
        item.anchors = {0, 1, 1, 1, 1, 1};
        for (int c = 0; c <= 5; ++c) item.labels.push_back(std::to_string(c) + " rating");
        in.items.push_back(item);
    }
    in.expectinfo = [](std::size_t i, double logits) {
        const double p = 1 / (1 + std::exp(-(logits + static_cast<double>(i % 7) * .1)));
        return std::pair<double, double>(5 * p, 5 * p * (1 - p));
    };
    kelvor::GraphData g;
    g.xaxislow = -8;
    g.xaxishigh = 8;
    g.items.resize(items + 1);
    for (int i = 1; i <= items; ++i)
        for (int j = 0; j < bins; ++j) {
            kelvor::EmpiricalBin b;
            b.x = -7.5f + .05f * static_cast<float>(j) + .0012347f * static_cast<float>(i);
            b.count = static_cast<float>(1 + (i + j) % 9);
            b.observed = b.count * 2.371937f;
            b.sqresidual = b.count * .731f;
            b.zsquared = b.count * 1.093f;
            b.variance = b.count * .912f;
            g.items[static_cast<std::size_t>(i)].push_back(b);
        }
    g.categorycells = items * 6;
    g.catfreq.resize(static_cast<std::size_t>(g.categorycells));
    for (std::size_t c = 0; c < g.catfreq.size(); ++c)
        for (int j = 0; j < cellbins; ++j)
            g.catfreq[c].push_back({-6.25f + .5f * static_cast<float>(j) + .0001234f * static_cast<float>(c % 97),
                                    static_cast<float>(1 + (c + j) % 13)});
    for (int j = 0; j < 1600; ++j) {
        kelvor::EmpiricalBin b;
        b.x = -8 + .01f * static_cast<float>(j);
        b.count = 40;
        b.zsquared = 41.5f;
        b.variance = 30.25f;
        b.sqresidual = 29.75f;
        g.test.push_back(b);
    }
    return kelvor::handoverlines(in, g);
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// plotmill32's messages: any box means the file was refused.
class RefusingHost : public kelvor::plotmill32::EngineHost {
public:
    void message(const std::string& text, const std::string&) override { refused = text; }
    bool failure(const std::string& text) override {
        refused = text;
        return false;
    }
    void redrawgraph(kelvor::plotmill32::GraphState&, std::int32_t) override {}
    std::string refused;
};

// One reading by plotmill64's or plotmill32's reader; the message of a
// refused file, "" when it was read.
std::string readonce(const std::string& mode, const std::string& path) {
    kelvor::graphs::LineSource source;
    if (!source.open(path)) return "cannot open " + path;
    if (mode == "read") {
        kelvor::plotmill64::GraphData g;
        g.bignamef = path;
        const auto failure = kelvor::plotmill64::readhandover(source, g, "5.4.1-24");
        return failure ? failure->message : "";
    }
    kelvor::plotmill32::GraphState s;
    s.bignamef = path;
    RefusingHost host;
    try {
        kelvor::plotmill32::onlyonce(source, host, s);
    } catch (const kelvor::plotmill32::EndProgram&) {}
    return host.refused;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 2 ? argv[1] : "";
    const std::string path = argc > 2 ? argv[2] : "";
    if (mode == "write") {
        const std::vector<std::string> lines = benchfile();
        std::ofstream out(path, std::ios::binary);
        for (const std::string& l : lines) out << l << "\r\n";
        std::printf("file: %zu lines, %.1f MB\n", lines.size(), static_cast<double>(out.tellp()) / 1e6);
        return out ? 0 : 1;
    }
    if (mode != "read" && mode != "standard") {
        std::fprintf(stderr, "usage: handover_bench write FILE | read FILE [repeats] | standard FILE [repeats]\n");
        return 2;
    }
    const int repeats = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    std::vector<double> times;
    for (int r = 0; r < repeats; ++r) {
        const auto start = std::chrono::steady_clock::now();
        const std::string refused = readonce(mode, path);
        times.push_back(seconds(std::chrono::steady_clock::now() - start));
        if (!refused.empty()) {
            std::printf("refused: %s\n", refused.c_str());
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("read: best %.3f s, median %.3f s over %d readings; peak memory %.0f MB\n", times.front(),
                times[times.size() / 2], repeats, static_cast<double>(usage.ru_maxrss) / 1024);
    return 0;
}
