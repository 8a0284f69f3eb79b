/*
 * Runs one analysis as a fixed sequence over a single BiasState: set up the facets, collect the
 * distinct keys in a pass over the store, estimate the terms, sum their fit in another pass, then
 * write the remaining tables and plots. Each stage reads what earlier ones left in the state, so
 * the order matters. A failed stage, a stop or a table switch that answers false ends the sequence
 * there.
 */
#include "analysis/bias/biasinteraction.h"

#include <exception>
#include <vector>

#include "analysis/bias/biasestimation.h"
#include "analysis/bias/biasfit.h"
#include "analysis/bias/biaskeys.h"
#include "analysis/bias/biasparts.h"
#include "analysis/bias/biaspass.h"
#include "analysis/bias/biasplots.h"
#include "analysis/bias/biasreport.h"
#include "analysis/bias/pairwisereport.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/reportsink.h"
#include "analysis/data/obspass.h"
#include "analysis/data/obsstore.h"
#include "analysis/state/analysis.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

// The stop test sits between the two outputs, so a stop that has arrived by the end of show keeps
// the line out of the report.
void showandreport(const BiasParts& p, const std::string& line) {
    p.report.show(line);
    if (!stopping(p.run)) p.report.line(line);
}

bool ended(const BiasParts& p) { return stopping(p.run) || p.run.errornumber != 0; }

// The counting pass: the distinct keys of the usable observations. False
// when the run stops. The caller ends the pass's bar.
bool countterms(const BiasPass& pass, BiasState& b) {
    BiasKeyCollector keys;
    StoreState& st = pass.store.state();
    startpass(st, pass.progresswidth, pass.control);
    if (pass.control.stopping()) return false;
    const Observation& o = st.current;
    while (st.obscurrent < st.obscount) {
        // Nothing else in the loop moves obscurrent, so the loop's end depends on this call
        // advancing it.
        nextobservation(pass.store, pass.arrays, pass.tables, pass.control);
        if (pass.control.stopping()) return false;
        if (o.obsstatus != 1) continue;
        // Observations without a key, such as those lacking an element of a chosen facet, add no
        // term.
        if (const auto key = observationkey(pass.arrays, b)) keys.insert(*key);
    }
    // The keys come back sorted and distinct, and a key's place in this list is its term number,
    // so the list must not change from here on.
    b.keys = keys.finish();
    return true;
}

void analysis(const BiasParts& p, BiasState& b, const std::string& codes) {
    if (!biastableswitch(p.settings, p.reportstate, 9)) return;
    ReportSink& report = p.report;
    report.heading("Table 9." + std::to_string(b.selection.tablesub + 1) + "  Bias Iteration Report");
    // Has to precede the counting pass, because observationkey reads the slots and low elements
    // set here.
    if (!biasfacetsetup(p.arrays, b)) {
        p.control.stop("Bias/Interaction: " + b.facetlabel +
                       " has more element combinations than a bias key can number. Choose fewer facets.");
        return;
    }
    if (static_cast<std::size_t>(0) < p.arrays.facetlabel.size()) p.arrays.facetlabel[0] = b.facetlabel;
    biasheading(p.settings, report, b, true, false);
    if (!p.services.pass([&](const BiasPass& pass) { return countterms(pass, b); })) return;

    if (b.keys.empty()) {
        showandreport(p, "No bias terms found");
        return;
    }
    b.nterms = static_cast<std::int32_t>(b.keys.size());
    showandreport(p, "There are empirically" + numbertext(b.nterms) + " Bias terms");
    // Index 0 is spare, so term n sits at index n. Terms still at kTermNone are passed over by the
    // final statistics and the bar charts.
    b.status.assign(static_cast<std::size_t>(b.nterms) + 1, kTermNone);
    b.terms.assign(static_cast<std::size_t>(b.nterms) + 1, BiasTerm{});
    p.control.errorcheck();
    if (ended(p)) return;

    if (!biasestimation(p, b)) return;
    {
        // The fit pass's sums live until the terms' statistics are made from them.
        std::vector<BiasFitSums> fitsums;
        if (!p.services.pass(
                [&](const BiasPass& pass) { return biasfitpass(pass, p.settings, p.tables.sums, report, b, fitsums); }))
            return;
        // A false answer ends the whole analysis, Tables 12 to 14 and the plots included, not just
        // this table.
        if (!biastableswitch(p.settings, p.reportstate, 11)) return;
        biassummary(p, b);
        // Last use of the fit sums; the bar charts take their t values from b.terms.
        biasfinalstats(p.settings, fitsums, b);
    }

    if (!biastableswitch(p.settings, p.reportstate, 12)) return;
    if (b.selection.barchart > 0) biasbarcharts(p.settings, report, b);
    if (!biastableswitch(p.settings, p.reportstate, 13)) return;
    if (b.selection.biastable13 > 0) biasreport(p, b, codes);
    if (ended(p)) return;
    if (!biastableswitch(p.settings, p.reportstate, 14)) return;
    if (b.selection.biastable14 != 0) {
        pairwisereport({p.settings, p.arrays, b, report, p.control}, codes);
        // An error pending after the pairwise report skips the plots, but its number is cleared so
        // that it does not stay pending for the caller.
        if (p.run.errornumber != 0) {
            p.run.errornumber = 0;
            return;
        }
    }
    if (b.selection.excelplot13 != 0 || b.selection.excelplot14 != 0)
        biasplots(p, b, b.selection.excelplot13 != 0, b.selection.excelplot14 != 0);
}

}  // namespace

// The state lives only for this call, so nothing in it carries over to the next selection.
// Standard exceptions from any stage become an internal error here and do not reach the caller.
void biasinteraction(const BiasParts& p, const BiasSelection& selection, const std::string& codes) {
    BiasState b;
    b.selection = selection;
    try {
        analysis(p, b, codes);
    } catch (const std::exception& ex) {
        p.control.internalerror(internalerrortext("biasinteraction", 0, 0, ex.what()));
    }
}

}  // namespace kelvor
