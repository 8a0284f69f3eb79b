// Stores a million observations in the observation store and reads them back:
// the raw record gets and the whole evaluating pass that every estimation
// iteration makes.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>

#include "analysis/data/obspass.h"
#include "analysis/data/runstore.h"
#include "bench/benchmodel.h"

using namespace kelvor;

namespace {
constexpr std::int64_t kObservations = 1000000;

// Persons 1-1000, items 1001-1050, raters 1051-1060: records of 4 bytes.
struct Run {
    // Declared before a because members are initialized in order and a is constructed from host.
    bench::QuietHost host;
    Analysis a{host};

    Run() { bench::threefacetmodel(a, 1000, 50, 10); }
    ~Run() { a.temp.removeAll(); }

    // Every field depends on n mod 1000 at most, since 50, 10 and 5 divide 1000. The data
    // therefore repeat every 1000 observations: n = 1 and n = 1001 both give elements 2, 1002 and
    // 1052 with datum 1.
    void fill() {
        RunStore(a).openvalues(a.temp);
        RunStore(a).openelements(a.temp, a.arrays);
        ModelArrays& m = a.arrays;
        for (std::int64_t n = 1; n <= kObservations; ++n) {
            m.currentelements[1] = static_cast<std::int32_t>(1 + n % 1000);
            m.currentelements[2] = static_cast<std::int32_t>(1001 + n % 50);
            m.currentelements[3] = static_cast<std::int32_t>(1051 + n % 10);
            a.store.obscount += 1;
            RunStore(a).appendvalue(ObsValue{0, 1.0f, static_cast<std::int16_t>(n % 5)});
            RunStore(a).appendelements(a.arrays.currentelements);
        }
        RunStore(a).flushelements();
        RunStore(a).flushvalues();
    }
};

// The Run lives inside the loop, so building the model, creating the temporary folder and removing
// it are timed along with the writes.
void BM_StoreMillion(benchmark::State& state) {
    for (auto _ : state) {
        Run r;
        r.fill();
        if (stopping(r.a.run)) state.SkipWithError("the store failed");
    }
    state.SetItemsProcessed(state.iterations() * kObservations);
}

// Filling happens once before the loop, so only the reads are timed.
void BM_ReadMillion(benchmark::State& state) {
    Run r;
    r.fill();
    ObsValue v;
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (std::int64_t n = 1; n <= kObservations; ++n) {
            RunStore(r.a).readvalue(n, v);
            RunStore(r.a).readelements(n);
            sum += v.datum + r.a.store.storedelements[1];
        }
        // Keeps the compiler from discarding the sum, and with it the use of the values read.
        benchmark::DoNotOptimize(sum);
    }
    if (stopping(r.a.run)) state.SkipWithError("a read failed");
    state.SetItemsProcessed(state.iterations() * kObservations);
}

void BM_PassMillion(benchmark::State& state) {
    Run r;
    r.fill();
    for (auto _ : state) {
        double sum = 0;
        // The inner loop ends with obscurrent at obscount, so without a new start each later
        // iteration would time an empty loop.
        startpass(r.a);
        while (r.a.store.obscurrent < r.a.store.obscount) {
            nextobservation(r.a);
            sum += r.a.store.current.obsmeasure;
        }
        benchmark::DoNotOptimize(sum);
    }
    // Checked once after the timing, so the test adds nothing to the measured pass.
    if (stopping(r.a.run)) state.SkipWithError("the pass failed");
    state.SetItemsProcessed(state.iterations() * kObservations);
}
}  // namespace

BENCHMARK(BM_StoreMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassMillion)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
