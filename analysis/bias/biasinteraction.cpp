#include "analysis/bias/biasinteraction.h"

#include <exception>

#include "analysis/bias/biasestimation.h"
#include "analysis/bias/biasfit.h"
#include "analysis/bias/biaskeys.h"
#include "analysis/bias/biaspass.h"
#include "analysis/bias/biasplots.h"
#include "analysis/bias/biasreport.h"
#include "analysis/bias/pairwisereport.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/reportlines.h"
#include "analysis/core/screenwriters.h"
#include "analysis/data/obspass.h"
#include "analysis/data/runstore.h"
#include "analysis/state/analysis.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

void showandreport(Analysis& a, const std::string& line) {
    showline(a, line);
    if (!stopping(a)) reportline(a, line);
}

bool ended(const Analysis& a) { return stopping(a) || a.run.errornumber != 0; }

// The counting pass: the distinct keys of the usable observations.
bool countterms(Analysis& a, BiasState& b) {
    BiasKeyCollector keys;
    startpass(a);
    if (stopping(a)) return false;
    const PassTables t = passtables(a);
    const Observation& o = a.store.current;
    while (a.store.obscurrent < a.store.obscount) {
        nextobservation(a, t);
        if (stopping(a)) return false;
        if (o.obsstatus != 1) continue;
        if (const auto key = observationkey(a.arrays, b)) keys.insert(*key);
    }
    b.keys = keys.finish();
    biaspassend(a);
    return !stopping(a);
}

void analysis(Analysis& a, BiasState& b, const std::string& codes) {
    if (!biastableswitch(a.settings, a.report, 9)) return;
    a.report.tablehead = "Table 9." + std::to_string(b.selection.tablesub + 1) + "  Bias Iteration Report";
    tableheading(a);
    if (!biasfacetsetup(a.arrays, b)) {
        problemstop(a, "Bias/Interaction: " + b.facetlabel +
                           " has more element combinations than a bias key can number. Choose fewer facets.");
        return;
    }
    if (static_cast<std::size_t>(0) < a.arrays.facetlabel.size()) a.arrays.facetlabel[0] = b.facetlabel;
    biasheading(a, b, true, false);
    if (!countterms(a, b)) return;

    if (b.keys.empty()) {
        showandreport(a, "No bias terms found");
        return;
    }
    b.nterms = static_cast<std::int32_t>(b.keys.size());
    showandreport(a, "There are empirically" + numbertext(b.nterms) + " Bias terms");
    b.status.assign(static_cast<std::size_t>(b.nterms) + 1, kTermNone);
    b.terms.assign(static_cast<std::size_t>(b.nterms) + 1, BiasTerm{});
    errorcheck(a);
    if (ended(a)) return;

    if (!biasestimation(a, b)) return;
    if (!biasfitpass(a, b)) return;
    if (!biastableswitch(a.settings, a.report, 11)) return;
    biassummary(a, b);
    biasfinalstats(a.settings, b);

    if (!biastableswitch(a.settings, a.report, 12)) return;
    if (b.selection.barchart > 0) biasbarcharts(a, b);
    if (!biastableswitch(a.settings, a.report, 13)) return;
    if (b.selection.biastable13 > 0) biasreport(a, b, codes);
    if (ended(a)) return;
    if (!biastableswitch(a.settings, a.report, 14)) return;
    if (b.selection.biastable14 != 0) {
        pairwisereport(a, b, codes);
        if (a.run.errornumber != 0) {
            a.run.errornumber = 0;
            return;
        }
    }
    if (b.selection.excelplot13 != 0 || b.selection.excelplot14 != 0)
        biasplots(a, b, b.selection.excelplot13 != 0, b.selection.excelplot14 != 0);
}

}  // namespace

void biasinteraction(Analysis& a, const BiasSelection& selection, const std::string& codes) {
    BiasState b;
    b.selection = selection;
    try {
        analysis(a, b, codes);
    } catch (const std::exception& ex) {
        internalerror(a, traptext("biasinteraction", 0, 0, ex.what()));
    }
}

}  // namespace kelvor
