// The last phase: the output files the specification names, then Tables 6,
// 7, 8 and 4 as Tables= allows, and one bias/interaction analysis for every
// distinct bias selection of the Model= statements. The end-of-run steps
// follow in the run driver.
#include <algorithm>
#include <string>
#include <vector>

#include "analysis/core/reportfile.h"
#include "analysis/core/reportlines.h"
#include "analysis/core/specerrors.h"
#include "analysis/data/runstore.h"
#include "analysis/data/subsets.h"
#include "analysis/output/biasrun.h"
#include "analysis/output/handoverkinds.h"
#include "analysis/output/runwriters.h"
#include "analysis/report/categorystatistics.h"
#include "analysis/report/measurementreport.h"
#include "analysis/report/unexpectedtable.h"
#include "analysis/rulers/summarychart.h"
#include "analysis/rulers/verticalruler.h"
#include "analysis/run/outputsteps.h"
#include "analysis/run/phases.h"
#include "analysis/run/tableswitches.h"
#include "analysis/state/analysis.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

// A pending error after a table: its specification-error message, then the halt.
Flow tableerror(Analysis& a) {
    std::string place = "Specification";
    specerrors(a, place, a.arrays.nfacets, a.arrays.datafacets, 255, a.spec.linecount, a.spec.specline);
    return Flow::halt;
}

Flow aftertable(Analysis& a) { return a.run.errornumber != 0 ? tableerror(a) : Flow::go; }

// A file setting made absolute before its writer runs.
void absolutename(Analysis& a, std::string& name) {
    if (!name.empty()) name = absoluteoutput(name, a.currentfolder);
}

// The graph and residual writers receive their names already made absolute;
// a stop request or an error left pending by a writer makes the driver
// return at once (Flow::direct).
Flow outputfiles(Analysis& a) {
    RunReport report(a);
    SpecState& s = a.spec;
    const auto direct = [&a] { return stopping(a) || a.run.errornumber != 0; };
    if (!s.scorefile.empty()) {
        a.report.screenmode = 0;
        a.settings.biasmode = 0;
        scorefiles(a);
        if (direct()) return Flow::direct;
    }
    if (!s.graphfile.empty()) {
        absolutename(a, s.graphfile);
        a.report.screenmode = 0;
        graphfilekinds(a);
        if (direct()) return Flow::direct;
    }
    if (!s.residualfile.empty()) {
        absolutename(a, s.residualfile);
        a.report.screenmode = 0;
        residualfile(a);
        if (direct()) return Flow::direct;
    }
    if (!s.simulatedfile.empty()) {
        report.show("Writing simulated data file ...");
        simulfile(a, -1);
    }
    return Flow::go;
}

// What Table 7 prints of the estimation and the subsets.
void table7inputs(Analysis& a) {
    Table7Inputs& in = a.tables.inputs;
    SubsetTable& t = a.estim.subsets;
    ModelArrays& m = a.arrays;
    in.weightedscores = a.estim.weightsused != 0 ? std::int16_t{-1} : std::int16_t{0};
    in.prioritysteps = a.estim.prioritysteps;
    in.nsubsets = t.nsubsets;
    in.subsettexts.assign(static_cast<std::size_t>(std::max(m.elemslots, 0)) + 1, std::string());
    if (t.nsubsets <= 1) return;
    const std::int32_t last =
        std::min<std::int32_t>(m.elemslots, static_cast<std::int32_t>(m.elemsubsetcode.size()) - 1);
    for (std::int32_t e = 1; e <= last; ++e) {
        std::vector<std::int32_t> numbers;
        for (char16_t c : subsetcode(t, m, e)) {
            const std::int32_t n = subsetdecode(c);
            const bool renumbered = n >= 0 && static_cast<std::size_t>(n) < t.subsetrenumber.size() &&
                                    t.subsetrenumber[static_cast<std::size_t>(n)] > 0;
            numbers.push_back(renumbered ? t.subsetrenumber[static_cast<std::size_t>(n)] : n);
        }
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        std::string text;
        for (std::int32_t n : numbers) text += numbertext(n);
        in.subsettexts[static_cast<std::size_t>(e)] = text;
    }
}

// Sets the report switch of Table k; false when the table is off.
bool tableswitch(Analysis& a, int k) {
    const bool on = tableon(a.settings.tables, k);
    a.report.reporton = on ? "Y" : a.report.reportdefault;
    return on;
}

Flow table6(Analysis& a) {
    RunReport report(a);
    Settings& s = a.settings;
    const RulerParts rulers{report, a.report, a.settings, a.arrays, a.models, a.estim.subsets, a.run};
    if (s.verticalon != 0) {
        if (s.vertical.empty()) s.vertical = "Y";
        allfacetrulers(rulers);
    }
    SubsetTable& t = a.estim.subsets;
    countsubsetroots(t);
    if (t.nsubsets > 1) {
        if (s.subsets != 0)
            disjointrulers(rulers, "(N,#S)");
        else
            report.line("There are" + numbertext(t.nsubsets) + " disconnected subsets identified in Table 7.");
    }
    if (s.barchart > 0) facetsummaries(report, s, a.arrays, a.report);
    return Flow::go;
}

Flow biasanalyses(Analysis& a) {
    if (a.settings.biasdirection == 0) return Flow::go;
    a.settings.biasmode = -1;
    a.run.estphase = EstimationPhase::bias;
    ModelArrays& m = a.arrays;
    std::int32_t tablesub = 0;  // the analyses are numbered from 0
    for (const std::vector<std::int16_t>& facets : biasselections(m)) {
        if (m.biasfacets.size() < facets.size() + 1) m.biasfacets.resize(facets.size() + 1, 0);
        std::copy(facets.begin(), facets.end(), m.biasfacets.begin() + 1);
        if (!a.settings.arrange.empty()) {
            BiasSelection selection;
            selection.facets = facets;
            selection.tablesub = tablesub++;
            selection.barchart = a.settings.barchart;
            selection.biastable13 = a.settings.baselinetable;
            selection.biastable14 = a.settings.pairwisetable;
            runbiasinteraction(a, selection, a.settings.arrange);
        }
        if (Flow f = aftertable(a); f != Flow::go) return f;
    }
    return Flow::go;
}

}  // namespace

Flow outputphase(Analysis& a) {
    if (a.store.obscount <= 0) return Flow::go;  // nothing was estimated
    // The work sums of the fit pass end here.
    a.fit.ptmeasums = {};
    a.estim.discsums = {};

    if (Flow f = outputfiles(a); f != Flow::go) return f;
    // The Output Tables and Output Files menus are enabled here once the
    // main window has them.

    if (a.settings.tables == "N") return Flow::go;
    if (tableswitch(a, 6)) {
        if (Flow f = table6(a); f != Flow::go) return f;
    }
    if (tableswitch(a, 7) && !a.settings.arrange.empty()) {
        table7inputs(a);
        RunReport report(a);
        RunPassControl control(a);
        measurementreport({report, control, a.report, a.settings, a.arrays, a.tables, a.interratertotals, a.run},
                          a.settings.arrange);
    }
    if (tableswitch(a, 8)) categorystatistics(a, a.settings.t8nbc);
    if (Flow f = aftertable(a); f != Flow::go) return f;
    if (tableswitch(a, 4)) unexpectedresponses(a);
    if (Flow f = aftertable(a); f != Flow::go) return f;
    return biasanalyses(a);
}

}  // namespace kelvor
