/*
 * Turns the residuals left at the final bias sizes into fit statistics for each term and prints
 * summaries of them. The fit pass adds the weighted residual terms of each observation it visits
 * to one record per term, and biasfinalstats then turns those records into mean-squares, S.E. and
 * t inside the BiasState, so the pass has to be complete first. The bar charts read only the
 * stored sizes and t values and therefore come after both. The variance lines stand apart: they
 * are plain arithmetic on three S.D.s.
 */
#include "analysis/bias/biasfit.h"

#include <cmath>
#include <string>

#include "analysis/bias/biaspass.h"
#include "analysis/core/modelkernel.h"
#include "analysis/core/reportsink.h"
#include "analysis/core/userunits.h"
#include "analysis/data/obsstore.h"
#include "analysis/kernel/fitstats.h"
#include "analysis/kernel/residualterms.h"
#include "analysis/report/summarysets.h"
#include "analysis/report/table5.h"
#include "analysis/rulers/summarychart.h"

namespace kelvor {

bool biasfitpass(const BiasPass& pass, const Settings& s, SummarySets& sums, ReportSink& report, BiasState& b,
                 std::vector<BiasFitSums>& fitsums) {
    report.show("Calculating Bias fit statistics");
    // Sized like b.terms, with one entry more than there are terms, so a term number counted from
    // 1 is also its index.
    fitsums.assign(b.terms.size(), BiasFitSums{});
    clearsums(sums);
    ModelArrays& m = pass.arrays;
    // A reference to the store's current observation, not a copy, so the visitor below reads
    // whichever observation the pass has reached.
    Observation& o = pass.store.state().current;
    FitPassSums unused;  // the category sums stay the main analysis's
    const float hardware = s.hardware, minexp = s.minexp;
    const auto visit = [&](std::int32_t term) {
        categoryexpect(o, m, hardware, minexp, unused, sums.resp, false);
        const float w = o.obsweight;
        BiasFitSums& f = fitsums[static_cast<std::size_t>(term)];
        f.information += w * o.modelvariance;
        f.stdresidualsqsum += w * o.stdresidualsq;
        f.residualsqsum += w * o.residualsq;
        // The product is widened before it is added, so small terms are not lost in a long sum;
        // biasfinalstats narrows only the total.
        f.kurtosisratiosum += static_cast<double>(w) * o.kurtosisratio;
        f.kurtosissum += w * o.kurtosisterm;
    };
    return biaspass(pass, b, visit);
}

float termtstatistic(float size, float information, float minpositive, float& se) {
    // The negated comparison also sends a NaN information this way, which a plain <= test would
    // let through.
    if (!(information > minpositive)) {
        se = 0;
        return 0;
    }
    // Information 4 gives an S.E. of 0.5, so size 1 has t = 2; size 60 would have t = 120 and is
    // held to 99.99.
    se = std::sqrt(1.0f / information);
    const float t = size / se;
    if (std::fabs(t) > 99.99f) return t > 0 ? 99.99f : -99.99f;
    return t;
}

void biasfinalstats(const Settings& s, const std::vector<BiasFitSums>& fitsums, BiasState& b) {
    const float minexp = s.minexp;
    const bool whexact = s.whexact == YesNo::yes;
    for (std::int32_t i = 1; i <= b.nterms; ++i) {
        if (b.status[static_cast<std::size_t>(i)] == kTermNone) continue;
        BiasTerm& t = b.terms[static_cast<std::size_t>(i)];
        const BiasFitSums& f = fitsums[static_cast<std::size_t>(i)];
        float zstd = 0, infit = 1, outfit = 1, df = 0;
        fitmeansquare(f.information, f.kurtosissum, f.residualsqsum, zstd, infit, df, minexp, whexact);
        // The count takes the place that the information has in the infit call. This call
        // overwrites zstd and df, and neither is kept: only the two mean-squares reach the term.
        fitmeansquare(t.count, static_cast<float>(f.kurtosisratiosum) - t.count, f.stdresidualsqsum, zstd, outfit, df,
                      minexp, whexact);
        t.infit = infit;
        t.outfit = outfit;
        t.tstatistic = termtstatistic(t.size, f.information, minexp, t.se);
    }
}

std::vector<std::string> biasvariancelines(double sdscore, double sdresidual, double sdbiasresidual) {
    const double v = sdscore * sdscore;
    const double residual = sdresidual * sdresidual;
    const double remaining = sdbiasresidual * sdbiasresidual;
    // With no score variance the shares are divided by 1, which keeps the percentages finite.
    const double d = v == 0 ? 1.0 : v;
    // Values of 1000 or more keep all their digits: the columns widen.
    auto share = [d](const std::string& label, double value) {
        return label + picturenumber(value, 7, 3) + picturenumber(value / d * 100.0, 7, 2) + "%";
    };
    // S.D.s of 2, 1 and 0.5 give variances 4, 1 and 0.25: measures explain 3 (75%), residuals hold
    // 1 (25%), and that 1 splits into 0.75 for bias (18.75%) and 0.25 remaining (6.25%). The bias
    // share turns negative if the residuals grow once bias is included.
    return {"Raw-score variance of observations      =" + picturenumber(v, 7, 3) + " 100.00%",
            share("Variance explained by Rasch measures    =", v - residual),
            share("Variance of residuals                   =", residual),
            share("Variance explained by bias/interactions =", residual - remaining),
            share("Variance remaining in residuals         =", remaining)};
}

void biasbarcharts(const Settings& s, ReportSink& report, const BiasState& b) {
    report.heading("Table 12." + std::to_string(b.selection.tablesub + 1) + "  Bias/Interaction Summary Report");
    biasheading(s, report, b, false, true);
    const float d = s.biasdirection;
    std::vector<double> sizes, ts;
    for (std::int32_t i = 1; i <= b.nterms; ++i) {
        if (b.status[static_cast<std::size_t>(i)] == kTermNone) continue;
        const BiasTerm& t = b.terms[static_cast<std::size_t>(i)];
        sizes.push_back(userdifference(s, static_cast<double>(d) * t.size));
        // A t takes the sign of its size as printed.
        ts.push_back(static_cast<double>(d) * t.tstatistic * userdirection(s));
    }
    for (const auto& [title, values] :
         {std::pair{"Bias/Interaction Size:", &sizes}, std::pair{"Bias/Interaction Significance:", &ts}}) {
        for (const std::string& l : chartlines({title, *values, *values})) {
            report.line(l);
        }
    }
}

}  // namespace kelvor
