#include "analysis/bias/biaspass.h"

#include <string>

#include "analysis/bias/biaskeys.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/reportlines.h"
#include "analysis/core/screenwriters.h"
#include "analysis/core/userunits.h"
#include "analysis/data/obspass.h"
#include "analysis/data/runstore.h"
#include "analysis/state/analysis.h"
#include "common/textutil.h"

namespace kelvor {

void biassortfailure(FailureSink& failures) { failures.failure(15, "Bias sort failure.", "  Contact "); }

bool biaspass(ObservationStore& store, ModelArrays& m, const PassTables& t, std::int32_t progresswidth,
              PassControl& control, BiasState& b, const std::function<void(std::int32_t term)>& visit) {
    StoreState& st = store.state();
    startpass(st, progresswidth, control);
    if (control.stopping()) return false;
    Observation& o = st.current;
    while (st.obscurrent < st.obscount) {
        nextobservation(store, m, t, control);
        if (control.stopping()) return false;
        if (o.obsstatus != 1) continue;
        const auto key = observationkey(m, b);
        if (!key) continue;
        const std::int32_t term = termnumber(b.keys, *key);
        if (term == 0) {
            biassortfailure(control);
            return false;
        }
        o.obsmeasure += b.terms[static_cast<std::size_t>(term)].size;
        visit(term);
    }
    return !control.stopping();
}

void biaspassend(Analysis& a) {
    keypoll(a);
    if (stopping(a)) return;
    closepassbar(a);
}

bool biastableon(const Settings& s, int k) {
    const std::string& tables = s.tables;
    return static_cast<std::size_t>(k) > tables.size() || tables[static_cast<std::size_t>(k) - 1] != '0';
}

bool biastableswitch(const Settings& s, ReportState& report, int k) {
    const bool on = biastableon(s, k);
    report.reporton = on ? "Y" : report.reportdefault;
    if (report.reporton != "N") return true;
    const std::string& tables = s.tables;
    if (tables.size() < 14) return true;
    for (int j = k; j <= 14; ++j)
        if (tables[static_cast<std::size_t>(j) - 1] != '0') return true;
    return false;
}

void biasheading(Analysis& a, const BiasState& b, bool show, bool withdirection) {
    std::string line = "Bias/Interaction: " + b.facetlabel;
    // A reversed user scale prints every bias measure turned.
    const bool higher = (a.settings.biasdirection == 1) != (userdirection(a.settings) < 0);
    if (withdirection)
        line += higher ? " (higher score = higher bias measure)" : " (lower score = higher bias measure)";
    if (show) showline(a, line);
    reportline(a, line);
    reportline(a, "");
}

}  // namespace kelvor
