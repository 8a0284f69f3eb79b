// Table 14 of 200 raters x 10 items: 2,000 bias terms, 199,000 pairs with
// the raters in context and 9,000 with the items, each position in the three
// default arrangements, written to a report file.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <random>
#include <string>

#include "analysis/bias/biasinteraction.h"
#include "analysis/bias/biaskeys.h"
#include "analysis/bias/pairwisereport.h"
#include "analysis/core/defaults.h"
#include "analysis/core/files.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/reportlines.h"
#include "analysis/data/runstore.h"
#include "analysis/state/analysis.h"
#include "analysis/state/arrays.h"
#include "analysis/state/host.h"

using namespace kelvor;

namespace {

class QuietHost : public Host {
public:
    void screenLine(ScreenLine, const std::string&) override {}
};

constexpr int kRaters = 200, kItems = 10;

// host is declared before a because members are built in declaration order and a takes host in its
// initialiser. The constructor fills in the bias terms directly, so no estimation has to run
// first.
struct Run {
    QuietHost host;
    Analysis a{host};
    BiasState b;

    Run() {
        setdefaults(a);
        // table14 builds its report path from this folder, so it is created before any report is
        // opened.
        a.temp.create();
        a.settings.iterationbars = YesNo::no;
        ModelArrays& m = a.arrays;
        m.nfacets = 2;
        sizefacets(m);
        m.facetlabel[1] = "Raters";
        m.facetlabel[2] = "Items";
        m.positive[1] = 0;
        m.positive[2] = 1;
        // Both facets share one run of element slots: raters take 1 to 200 and items 201 to 210,
        // without a gap.
        m.facetlow[1] = 1;
        m.facethigh[1] = kRaters;
        m.facetlow[2] = kRaters + 1;
        m.facethigh[2] = kRaters + kItems;
        const auto n = static_cast<std::size_t>(kRaters + kItems);
        m.elemslots = static_cast<std::int32_t>(n);
        // One slot more than there are elements, as they are counted from 1 and slot 0 stays
        // unused.
        m.elemnumber.assign(n + 1, 0);
        m.elemlabel.assign(n + 1, "");
        m.elemstatus.assign(n + 1, -1);
        m.elemmeasure.assign(n + 1, 0.0f);
        // The fixed seed gives the same measures and terms in each run of one build, so timings
        // can be compared.
        std::mt19937 random(5);
        std::normal_distribution<float> normal(0.0f, 1.0f);
        for (std::size_t e = 1; e <= n; ++e) {
            const bool rater = e <= static_cast<std::size_t>(kRaters);
            // Numbers restart in the second facet: slot 201 becomes number 1, labelled "Item 1".
            const std::size_t number = rater ? e : e - kRaters;
            m.elemnumber[e] = static_cast<std::int32_t>(number);
            m.elemlabel[e] = (rater ? "Rater " : "Item ") + std::to_string(number);
            m.elemmeasure[e] = normal(random);
        }
        // Widths of the longest entries: "Rater 200" has 9 characters and "Item 10" has 7, and the
        // numbers 200 and 10 have 3 and 2 digits.
        m.labelwidth[1] = 9;
        m.labelwidth[2] = 7;
        m.numberwidth[1] = 3;
        m.numberwidth[2] = 2;
        b.selection.facets = {1, 2};
        b.selection.biastable14 = 1;
        biasfacetsetup(a.arrays, b);
        b.nterms = kRaters * kItems;
        b.status.assign(static_cast<std::size_t>(b.nterms) + 1, kTermEstimated);
        b.terms.assign(static_cast<std::size_t>(b.nterms) + 1, BiasTerm{});
        for (std::int32_t t = 1; t <= b.nterms; ++t) {
            // Terms count from 1 but keys from 0, so the keys run upwards from 0 to 1999 without
            // duplicates, as many as there are rater and item combinations.
            b.keys.push_back(static_cast<std::uint64_t>(t - 1));
            BiasTerm& x = b.terms[static_cast<std::size_t>(t)];
            x.size = 0.5f * normal(random);
            // The absolute value keeps the standard error at 0.3 or above, never zero; a draw of
            // -2 gives 0.5.
            x.se = 0.3f + 0.1f * std::abs(normal(random));
            x.count = 25;
            x.observedraw = 50 + 5 * normal(random);
            x.expectedraw = 50;
        }
    }
};

// `reported`: the lines go through the report line to the file; otherwise the
// report is switched off and only the scans, the lines and the sorts remain.
void table14(benchmark::State& state, bool reported) {
    // Built once before the loop, so the set-up is not timed and the iterations share the same
    // terms.
    Run r;
    const std::string report = r.a.temp.path() + "/table14.txt";
    for (auto _ : state) {
        // Opening and closing the report lie inside the timed loop, in both variants.
        openreport(r.a, report);
        r.a.report.messagesout = true;
        r.a.report.reporton = reported ? "Y" : "N";
        RunReport sink(r.a);
        RunPassControl control(r.a);
        pairwisereport({r.a.settings, r.a.arrays, r.b, sink, control}, "mN,fN,N");
        RunFiles(r.a).close(1);
    }
}
void BM_Table14(benchmark::State& state) { table14(state, true); }
void BM_Table14Unreported(benchmark::State& state) { table14(state, false); }
BENCHMARK(BM_Table14)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Table14Unreported)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
