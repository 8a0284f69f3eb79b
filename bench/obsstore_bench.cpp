// Stores a million observations in the observation store and reads them back:
// the raw record gets and the whole evaluating pass that every estimation
// iteration makes.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>

#include "analysis/core/analysis.h"
#include "analysis/core/host.h"
#include "analysis/data/obspass.h"
#include "analysis/data/obsstore.h"

using namespace kelvor;

namespace {
constexpr std::int64_t kObservations = 1000000;

class QuietHost : public Host {
public:
    void screenLine(ScreenLine, const std::string&) override {}
};

// Persons 1-1000, items 1001-1050, raters 1051-1060: records of 4 bytes.
struct Run {
    QuietHost host;
    Analysis a{host};

    Run() {
        a.temp.create();
        a.settings.progresswidth = 59;
        a.settings.iterationbars = "N";
        ModelArrays& m = a.arrays;
        m.nfacets = 3;
        m.facetlow = {0, 1, 1001, 1051};
        m.facethigh = {0, 1000, 1050, 1060};
        m.elemslots = 1060;
        m.activepositions = 3;
        m.activefacet = {0, 1, 2, 3};
        m.currentelements.assign(4, 0);
        m.positionmeasure.assign(4, 0.0f);
        m.positive = {0, -1, 0, 0};
        m.facetmeanmeasure.assign(4, 0.0f);
        m.elemstatus.assign(1061, -1);
        m.elemmeasure.assign(1061, 0.0f);
        for (std::size_t e = 1; e <= 1060; ++e) m.elemmeasure[e] = static_cast<float>(e % 17) * 0.1f - 0.8f;
        m.elemstats.assign(1061, ElementStats{});
        for (ElementStats& s : m.elemstats) s.weight = 1;
        m.instancemodel = {0};
        m.instancescale = {0};
        m.modelweight = {1};
        m.modeltype = {0};
        m.scaletop = {4};
        m.catmap = {{0, 1, 2, 3, 4}};
    }
    ~Run() { a.temp.removeAll(); }

    void fill() {
        valstoreopen(a);
        elemstoreopen(a);
        ModelArrays& m = a.arrays;
        for (std::int64_t n = 1; n <= kObservations; ++n) {
            m.currentelements[1] = static_cast<std::int32_t>(1 + n % 1000);
            m.currentelements[2] = static_cast<std::int32_t>(1001 + n % 50);
            m.currentelements[3] = static_cast<std::int32_t>(1051 + n % 10);
            a.store.obscount += 1;
            valstoreput(a, ObsValue{0, 1.0f, static_cast<std::int16_t>(n % 5)});
            elemstoreput(a);
        }
        elemstoreflush(a);
        valstoreflush(a);
    }
};

void BM_StoreMillion(benchmark::State& state) {
    for (auto _ : state) {
        Run r;
        r.fill();
        if (r.a.run.runstate == 2) state.SkipWithError("the store failed");
    }
    state.SetItemsProcessed(state.iterations() * kObservations);
}

void BM_ReadMillion(benchmark::State& state) {
    Run r;
    r.fill();
    ObsValue v;
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (std::int64_t n = 1; n <= kObservations; ++n) {
            valstoreget(r.a, n, v);
            elemstoreget(r.a, n);
            sum += v.datum + r.a.store.storedelements[1];
        }
        benchmark::DoNotOptimize(sum);
    }
    if (r.a.run.runstate == 2) state.SkipWithError("a read failed");
    state.SetItemsProcessed(state.iterations() * kObservations);
}

void BM_PassMillion(benchmark::State& state) {
    Run r;
    r.fill();
    for (auto _ : state) {
        double sum = 0;
        startpass(r.a);
        while (r.a.store.obscurrent < r.a.store.obscount) {
            s4710(r.a);
            sum += r.a.store.current.obsmeasure;
        }
        benchmark::DoNotOptimize(sum);
    }
    if (r.a.run.runstate == 2) state.SkipWithError("the pass failed");
    state.SetItemsProcessed(state.iterations() * kObservations);
}
}  // namespace

BENCHMARK(BM_StoreMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassMillion)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
