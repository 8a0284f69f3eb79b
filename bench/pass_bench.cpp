// Times one estimation pass alone on a stored data set, for several thread
// counts. The design is that of `gen_ratings.py --examinees 20000 --raters
// 200`: every examinee rated by two raters on every item, one rating scale
// 0-4, the items growing with the observations. The store is filled once;
// each timing is one whole JMLE pass (secant step, so two probability
// evaluations an observation) or PROX pass over it.
//
//   pass_bench [observations] [repeats] [thread counts ...]
//   pass_bench 1000000 9 1 2 4 8
//   PASS_BENCH_PHASE=JMLE valgrind --tool=callgrind pass_bench 200000 3 1
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/data/obspass.h"
#include "analysis/data/runstore.h"
#include "analysis/run/estimationpass.h"
#include "analysis/run/runparts.h"
#include "bench/benchmodel.h"

using namespace kelvor;

namespace {

constexpr std::int32_t kExaminees = 20000, kRaters = 200;

struct Run {
    bench::QuietHost host;
    Analysis a{host};
    PassKeep keep;
    std::int32_t items = 1;

    explicit Run(std::int64_t observations) {
        items = static_cast<std::int32_t>(std::max<std::int64_t>(1, observations / (2 * kExaminees)));
        bench::threefacetmodel(a, kExaminees, kRaters, items);
        a.settings.hardware = 88;
        a.settings.shiftdelta = 0.5f;
        a.settings.subsetmode = 0;
        ModelArrays& m = a.arrays;
        const std::int32_t slots = kExaminees + kRaters + items;
        m.nscales = 0;
        m.scaleparam = {{1.0f, -1.5f, -0.5f, 0.5f, 1.5f}};
        m.catstatus = {{0, 0, 0, 0, 0}};
        m.catexpcount = {std::vector<double>(5, 0.0)};
        m.catcumvar = {std::vector<double>(5, 0.0)};
        m.catprob.assign(306, 0.0f);
        a.estim.discsums.assign(static_cast<std::size_t>(slots) + 1, DiscSums{});
        a.run.estphase = EstimationPhase::jmle;
        a.estim.recount = 0;
        a.estim.newtonstep = 0;
    }
    ~Run() { a.temp.removeAll(); }

    void fill() {
        RunStore(a).openvalues(a.temp);
        RunStore(a).openelements(a.temp, a.arrays);
        ModelArrays& m = a.arrays;
        std::uint32_t seed = 1;
        for (std::int32_t e = 1; e <= kExaminees; ++e) {
            seed = seed * 1664525u + 1013904223u;
            const std::int32_t first = static_cast<std::int32_t>(seed % kRaters);
            for (std::int32_t r : {first, (first + 1) % kRaters}) {
                for (std::int32_t i = 1; i <= items; ++i) {
                    m.currentelements[1] = e;
                    m.currentelements[2] = kExaminees + 1 + r;
                    m.currentelements[3] = kExaminees + kRaters + i;
                    a.store.obscount += 1;
                    seed = seed * 1664525u + 1013904223u;
                    RunStore(a).appendvalue(ObsValue{0, 1.0f, static_cast<std::int16_t>((seed >> 16) % 5)});
                    RunStore(a).appendelements(a.arrays.currentelements);
                }
            }
        }
        RunStore(a).flushelements();
        RunStore(a).flushvalues();
    }

    // Seconds of one pass.
    double pass() {
        const auto start = std::chrono::steady_clock::now();
        a.estim.measurelow = 1;
        a.estim.measurehigh = 0;
        startpass(a);
        estimationpass(RunPassParts(a), keep);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

}  // namespace

int main(int argc, char** argv) {
    const std::int64_t observations = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    std::vector<std::string> threads;
    for (int i = 3; i < argc; ++i) threads.emplace_back(argv[i]);
    if (threads.empty()) threads = {"1", "8"};

    Run r(observations);
    r.fill();
    if (stopping(r.a.run)) {
        std::fprintf(stderr, "the store failed\n");
        return 2;
    }
    std::printf("%lld observations (%d examinees, %d raters, %d items)\n", static_cast<long long>(r.a.store.obscount),
                kExaminees, kRaters, r.items);
    // PASS_BENCH_PHASE=JMLE or PROX times one kind of pass only (for instruction counts).
    const char* only = std::getenv("PASS_BENCH_PHASE");
    for (const char* phase : {"JMLE", "PROX"}) {
        if (only != nullptr && std::string(only) != phase) continue;
        r.a.run.estphase = std::string(phase) == "JMLE" ? EstimationPhase::jmle : EstimationPhase::prox;
        for (const std::string& t : threads) {
            ::setenv("KELVOR_THREADS", t.c_str(), 1);
            std::vector<double> times;
            for (int k = 0; k < repeats; ++k) times.push_back(r.pass());
            if (stopping(r.a.run)) {
                std::fprintf(stderr, "the pass failed\n");
                return 2;
            }
            std::sort(times.begin(), times.end());
            std::printf("%s pass, %2s threads: best %7.1f ms, median %7.1f ms\n", phase, t.c_str(), times.front() * 1e3,
                        times[times.size() / 2] * 1e3);
        }
    }
    return 0;
}
