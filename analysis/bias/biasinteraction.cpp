#include "analysis/bias/biasinteraction.h"

#include <exception>
#include <vector>

#include "analysis/bias/biasestimation.h"
#include "analysis/bias/biasfit.h"
#include "analysis/bias/biaskeys.h"
#include "analysis/bias/biaspass.h"
#include "analysis/bias/biasplots.h"
#include "analysis/bias/biasreport.h"
#include "analysis/bias/pairwisereport.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/files.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/progressline.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/reportlines.h"
#include "analysis/core/screenwriters.h"
#include "analysis/data/companions.h"
#include "analysis/data/fastforward.h"
#include "analysis/data/obspass.h"
#include "analysis/data/obsstore.h"
#include "analysis/data/runstore.h"
#include "analysis/spec/messagelines.h"
#include "analysis/state/analysis.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

void showandreport(Analysis& a, const std::string& line) {
    RunReport report(a);
    report.show(line);
    if (!stopping(a)) report.line(line);
}

bool ended(const Analysis& a) { return stopping(a) || a.run.errornumber != 0; }

// The counting pass: the distinct keys of the usable observations. False
// when the run stops. The caller ends the pass's bar.
bool countterms(const BiasPass& pass, BiasState& b) {
    BiasKeyCollector keys;
    StoreState& st = pass.store.state();
    startpass(st, pass.progresswidth, pass.control);
    if (pass.control.stopping()) return false;
    const Observation& o = st.current;
    while (st.obscurrent < st.obscount) {
        nextobservation(pass.store, pass.arrays, pass.tables, pass.control);
        if (pass.control.stopping()) return false;
        if (o.obsstatus != 1) continue;
        if (const auto key = observationkey(pass.arrays, b)) keys.insert(*key);
    }
    b.keys = keys.finish();
    return true;
}

void analysis(Analysis& a, BiasState& b, const std::string& codes) {
    if (!biastableswitch(a.settings, a.report, 9)) return;
    RunReport report(a);
    report.heading("Table 9." + std::to_string(b.selection.tablesub + 1) + "  Bias Iteration Report");
    if (!biasfacetsetup(a.arrays, b)) {
        problemstop(a, "Bias/Interaction: " + b.facetlabel +
                           " has more element combinations than a bias key can number. Choose fewer facets.");
        return;
    }
    if (static_cast<std::size_t>(0) < a.arrays.facetlabel.size()) a.arrays.facetlabel[0] = b.facetlabel;
    biasheading(a.settings, report, b, true, false);
    if (!biasrunpass(a, [&](const BiasPass& pass) { return countterms(pass, b); })) return;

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
    std::vector<BiasFitSums> fitsums;
    if (!biasrunpass(
            a, [&](const BiasPass& pass) { return biasfitpass(pass, a.settings, a.tables.sums, report, b, fitsums); }))
        return;
    if (!biastableswitch(a.settings, a.report, 11)) return;
    biassummary(a, b);
    biasfinalstats(a.settings, fitsums, b);

    if (!biastableswitch(a.settings, a.report, 12)) return;
    if (b.selection.barchart > 0) biasbarcharts(a.settings, report, b);
    if (!biastableswitch(a.settings, a.report, 13)) return;
    if (b.selection.biastable13 > 0) biasreport(a, b, codes);
    if (ended(a)) return;
    if (!biastableswitch(a.settings, a.report, 14)) return;
    if (b.selection.biastable14 != 0) {
        RunProgress progress(a);
        RunPairwiseControl control(a);
        pairwisereport({a.settings, a.arrays, b, report, progress, control}, codes);
        if (a.run.errornumber != 0) {
            a.run.errornumber = 0;
            return;
        }
    }
    if (b.selection.excelplot13 != 0 || b.selection.excelplot14 != 0)
        biasplots(a, b, b.selection.excelplot13 != 0, b.selection.excelplot14 != 0);
}

}  // namespace

bool biasrunpass(Analysis& a, const std::function<bool(const BiasPass&)>& pass) {
    RunStore store(a);
    RunPassControl control(a);
    const PassTables tables = passtables(a);
    if (!pass({store, a.arrays, tables, a.settings.progresswidth, control})) return false;
    keypoll(a);
    if (stopping(a)) return false;
    closepassbar(a);
    return !stopping(a);
}

void RunPairwiseControl::errorcheck() { kelvor::errorcheck(a_); }
bool RunPairwiseControl::errorpending() const { return a_.run.errornumber != 0; }
void RunPairwiseControl::finishoff() { fastforwardoff(a_); }
void RunPairwiseControl::cancel() { a_.run.errornumber = kOperationCancelled; }
bool RunPairwiseControl::markdue() const { return a_.run.progressdue; }
void RunPairwiseControl::mark(const std::string& marks) { showmark(a_, marks); }
void RunPairwiseControl::endbar(const std::string& marks) { colourline(a_, marks); }

std::string biasplots(Analysis& a, const BiasState& b, bool plot13, bool plot14) {
    std::string path;
    try {
        if (b.selection.facets.size() != 2) return {};
        bool pruned = false;
        const std::vector<std::string> lines =
            biasplotlines(a.settings, a.arrays, a.rundate, b, plot13, plot14, pruned);
        RunFiles files(a);
        RunReport report(a);
        path = biasplotfile(lines, pruned, files, report);
        if (path.empty()) return {};
        RunPassControl control(a);
        const SheetlinkStart start = runsheetlink(a.programfolder, control, a.host, "9", "4", path, false);
        if (start.process > 0 && !stopping(a)) a.startedprocesses.add(start.process);
    } catch (const std::exception& ex) {
        internalerror(a, internalerrortext("biasplots", 0, 0, ex.what()));
        return {};
    }
    return path;
}

void biasinteraction(Analysis& a, const BiasSelection& selection, const std::string& codes) {
    BiasState b;
    b.selection = selection;
    try {
        analysis(a, b, codes);
    } catch (const std::exception& ex) {
        internalerror(a, internalerrortext("biasinteraction", 0, 0, ex.what()));
    }
}

}  // namespace kelvor
