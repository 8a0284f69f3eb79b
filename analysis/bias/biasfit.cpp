#include "analysis/bias/biasfit.h"

#include <cmath>
#include <string>

#include "analysis/bias/biaspass.h"
#include "analysis/core/modelkernel.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/reportlines.h"
#include "analysis/core/screenwriters.h"
#include "analysis/core/userunits.h"
#include "analysis/data/runstore.h"
#include "analysis/kernel/fitstats.h"
#include "analysis/kernel/residualterms.h"
#include "analysis/report/observationheading.h"
#include "analysis/report/reliability.h"
#include "analysis/report/summarysets.h"
#include "analysis/report/table5.h"
#include "analysis/report/table7columns.h"
#include "analysis/rulers/summarychart.h"
#include "analysis/state/analysis.h"

namespace kelvor {

bool biasfitpass(Analysis& a, BiasState& b) {
    showline(a, "Calculating Bias fit statistics");
    for (BiasTerm& t : b.terms) {
        t.expectedsum = 0;
        t.upperbias = t.lowerbias = t.lowerexpected = t.maxscore = 0;
    }
    clearsums(a.tables.sums);
    ModelArrays& m = a.arrays;
    Observation& o = a.store.current;
    FitPassSums unused;  // the category sums stay the main analysis's
    const float hardware = a.settings.hardware, minexp = a.settings.minexp;
    const auto visit = [&](std::int32_t term) {
        categoryexpect(o, m, hardware, minexp, unused, a.tables.sums.resp, false);
        const float w = o.obsweight;
        BiasTerm& t = b.terms[static_cast<std::size_t>(term)];
        t.upperbias += w * o.modelvariance;
        t.lowerexpected += w * o.stdresidualsq;
        t.lowerbias += w * o.residualsq;
        t.expectedsum += static_cast<double>(w) * o.kurtosisratio;
        t.maxscore += w * o.kurtosisterm;
    };
    RunStore store(a);
    RunPassControl control(a);
    const bool done = biaspass(store, a.arrays, passtables(a), a.settings.progresswidth, control, b, visit);
    if (!done) return false;
    biaspassend(a);
    return !stopping(a);
}

float biast(float size, float information, float minpositive, float& se) {
    if (!(information > minpositive)) {
        se = 0;
        return 0;
    }
    se = std::sqrt(1.0f / information);
    const float t = size / se;
    if (std::fabs(t) > 99.99f) return t > 0 ? 99.99f : -99.99f;
    return t;
}

void biasfinalstats(const Settings& s, BiasState& b) {
    const float minexp = s.minexp;
    const bool whexact = s.whexact == "Y";
    for (std::int32_t i = 1; i <= b.nterms; ++i) {
        if (b.status[static_cast<std::size_t>(i)] == kTermNone) continue;
        BiasTerm& t = b.terms[static_cast<std::size_t>(i)];
        float zstd = 0, infit = 1, outfit = 1, df = 0;
        fitmeansquare(t.upperbias, t.maxscore, t.lowerbias, zstd, infit, df, minexp, whexact);
        fitmeansquare(t.count, static_cast<float>(t.expectedsum) - t.count, t.lowerexpected, zstd, outfit, df, minexp,
                whexact);
        t.lowerbias = infit;
        t.lowerexpected = outfit;
        float se = 0;
        t.maxscore = biast(t.size, t.upperbias, minexp, se);
        t.upperbias = se;
    }
}

std::vector<std::string> biasvariancelines(double sdscore, double sdresidual, double sdbiasresidual) {
    const double v = sdscore * sdscore;
    const double residual = sdresidual * sdresidual;
    const double remaining = sdbiasresidual * sdbiasresidual;
    const double d = v == 0 ? 1.0 : v;
    // Values of 1000 or more keep all their digits: the columns widen.
    auto share = [d](const std::string& label, double value) {
        return label + picturenumber(value, 7, 3) + picturenumber(value / d * 100.0, 7, 2) + "%";
    };
    return {"Raw-score variance of observations      =" + picturenumber(v, 7, 3) + " 100.00%",
            share("Variance explained by Rasch measures    =", v - residual),
            share("Variance of residuals                   =", residual),
            share("Variance explained by bias/interactions =", residual - remaining),
            share("Variance remaining in residuals         =", remaining)};
}

void biassummary(Analysis& a, const BiasState& b) {
    a.report.tablehead = "Table 11." + std::to_string(b.selection.tablesub + 1) + "  Bias/Interaction Measurement Summary";
    tableheading(a);
    biasheading(a, b, false, false);
    observationheading(a.settings, a.arrays, a.tables.layout, "Table11");
    std::string line;
    frameline(a, a.tables.layout.columnpicture, "top", 0, line);
    reportline(a, line);
    RunReport report(a);
    headinglines(report, a.tables.layout);
    a.tables.sums.elementsummary = 0;
    std::int32_t first = 0;
    summaryrows(report, a.settings, a.tables, 0, 0, first);
    reliabilityblock(report, a.settings, a.tables, 0, 0);
    frameline(a, a.tables.layout.columnpicture, "bot", 0, line);
    reportline(a, line);
    const WeightedSummary& resp = a.tables.sums.resp;
    auto trimmed = [](std::string s) {
        s.erase(0, s.find_first_not_of(' '));
        return s;
    };
    if (resp.weightsnoted != 0)
        reportline(a, "Count of measurable responses (weighted)= " + trimmed(picturenumber(resp.wtotal, 0, 3)));
    else
        reportline(a, "Count of measurable responses           = " + trimmed(picturenumber(resp.wtotal, 0, 0)));
    for (const std::string& l : biasvariancelines(a.fit.sdobserved, a.fit.sdresidual, a.tables.sums.respsd[3])) {
        reportline(a, l);
    }
}

void biasbarcharts(Analysis& a, const BiasState& b) {
    a.report.tablehead = "Table 12." + std::to_string(b.selection.tablesub + 1) + "  Bias/Interaction Summary Report";
    tableheading(a);
    biasheading(a, b, false, true);
    const float d = a.settings.biasdirection;
    std::vector<double> sizes, ts;
    for (std::int32_t i = 1; i <= b.nterms; ++i) {
        if (b.status[static_cast<std::size_t>(i)] == kTermNone) continue;
        const BiasTerm& t = b.terms[static_cast<std::size_t>(i)];
        sizes.push_back(userdifference(a.settings, static_cast<double>(d) * t.size));
        // A t takes the sign of its size as printed.
        ts.push_back(static_cast<double>(d) * t.maxscore * userdirection(a.settings));
    }
    for (const auto& [title, values] : {std::pair{"Bias/Interaction Size:", &sizes},
                                        std::pair{"Bias/Interaction Significance:", &ts}}) {
        for (const std::string& l : chartlines({title, *values, *values})) {
            reportline(a, l);
        }
    }
}

}  // namespace kelvor
