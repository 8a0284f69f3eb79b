/*
 * Takes an analysis step through the stored observations and reads the Tables= characters that
 * decide which bias tables are printed. In the pass, an observation's elements give a key, the key
 * gives a term number, and the term's size goes into the measure before the visitor is called. The
 * sorted keys and the terms must therefore be in place before a pass starts. A stop is tested
 * after the start, after each fetch and at the end.
 */
#include "analysis/bias/biaspass.h"

#include <string>

#include "analysis/bias/biaskeys.h"
#include "analysis/core/reportsink.h"
#include "analysis/core/userunits.h"
#include "analysis/data/obspass.h"
#include "analysis/data/obsstore.h"
#include "analysis/state/reportstate.h"
#include "analysis/state/settings.h"

namespace kelvor {

void biassortfailure(FailureSink& failures) { failures.failure(15, "Bias sort failure.", "  Contact "); }

bool biaspass(const BiasPass& pass, BiasState& b, const std::function<void(std::int32_t term)>& visit) {
    ObservationStore& store = pass.store;
    ModelArrays& m = pass.arrays;
    const PassTables& t = pass.tables;
    PassControl& control = pass.control;
    StoreState& st = store.state();
    startpass(st, pass.progresswidth, control);
    if (control.stopping()) return false;
    Observation& o = st.current;
    while (st.obscurrent < st.obscount) {
        nextobservation(store, m, t, control);
        if (control.stopping()) return false;
        if (o.obsstatus != 1) continue;
        const auto key = observationkey(m, b);
        if (!key) continue;
        const std::int32_t term = termnumber(b.keys, *key);
        // Terms count from 1, so 0 can only mean a key that is absent from b.keys. Going on would
        // add a size that belongs to no term.
        if (term == 0) {
            biassortfailure(control);
            return false;
        }
        o.obsmeasure += b.terms[static_cast<std::size_t>(term)].size;
        visit(term);
    }
    return !control.stopping();
}

bool biastableon(const Settings& s, int k) {
    const std::string& tables = s.tables;
    // Table k is character k - 1, so table 13 reads index 12. A string too short to reach k leaves
    // the table on.
    return static_cast<std::size_t>(k) > tables.size() || tables[static_cast<std::size_t>(k) - 1] != '0';
}

bool biastableswitch(const Settings& s, ReportState& report, int k) {
    const bool on = biastableon(s, k);
    report.reporton = on ? "Y" : report.reportdefault;
    if (report.reporton != "N") return true;
    const std::string& tables = s.tables;
    // Tables beyond the end of a short string count as on, so the analysis goes on. This test also
    // keeps the loop's index inside the string.
    if (tables.size() < 14) return true;
    for (int j = k; j <= 14; ++j)
        if (tables[static_cast<std::size_t>(j) - 1] != '0') return true;
    return false;
}

void biasheading(const Settings& s, ReportSink& report, const BiasState& b, bool show, bool withdirection) {
    std::string line = "Bias/Interaction: " + b.facetlabel;
    // A reversed user scale prints every bias measure turned.
    const bool higher = (s.biasdirection == 1) != (userdirection(s) < 0);
    // Two reversals cancel out: a biasdirection of 1 on an unreversed scale gives the higher-score
    // note, and so does any other direction on a reversed one.
    if (withdirection)
        line += higher ? " (higher score = higher bias measure)" : " (lower score = higher bias measure)";
    if (show) report.show(line);
    report.line(line);
    report.line("");
}

}  // namespace kelvor
