#include "analysis/bias/biaspass.h"

#include <string>

#include "analysis/core/errorreporter.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/reportlines.h"
#include "analysis/core/screenwriters.h"
#include "analysis/core/userunits.h"
#include "common/textutil.h"

namespace kelvor {

void biassortfailure(Analysis& a) { failurestop(a, 15, "Bias sort failure.", "  Contact "); }

void biaspassend(Analysis& a) {
    keypoll(a);
    if (stopping(a)) return;
    const std::int64_t missing = static_cast<std::int64_t>(a.settings.progresswidth) - a.store.passmarks;
    colourline(a, repchar(static_cast<long>(missing), "=") + "<");
}

bool biastableon(const Analysis& a, int k) {
    const std::string& tables = a.settings.tables;
    return static_cast<std::size_t>(k) > tables.size() || tables[static_cast<std::size_t>(k) - 1] != '0';
}

bool biastableswitch(Analysis& a, int k) {
    const bool on = biastableon(a, k);
    a.report.reporton = on ? "Y" : a.report.reportdefault;
    if (a.report.reporton != "N") return true;
    const std::string& tables = a.settings.tables;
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
