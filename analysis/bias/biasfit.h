#pragma once
// The bias terms' fit: one pass at the final sizes that sums each term's
// residual terms (and the response rows of Table 11), then each term's
// mean-squares, model S.E. and t, and Table 12's bar charts of them. Table
// 11 (biasreport.h) follows from the sums of the pass.
#include <string>
#include <vector>

#include "analysis/bias/biasstate.h"

namespace kelvor {

struct BiasPass;
class ReportSink;
struct Settings;
struct SummarySets;

// One term's sums of the fit pass at its final size, each weighted by the
// observations' weights.
struct BiasFitSums {
    double kurtosisratiosum = 0;  // the outfit's variance terms
    float information = 0;        // model variances
    float residualsqsum = 0;      // squared residuals: the infit's
    float stdresidualsqsum = 0;   // squared standardized residuals: the outfit's
    float kurtosissum = 0;        // the infit's variance terms
};

// "Calculating Bias fit statistics" and the pass: each term's sums afresh
// into `fitsums` (1..nterms), with the response rows of Table 11 summed
// afresh into `sums`. False when the run stops. The caller ends the pass's
// bar.
bool biasfitpass(const BiasPass& pass, const Settings& s, SummarySets& sums, ReportSink& report, BiasState& b,
                 std::vector<BiasFitSums>& fitsums);

// Each term's fit sums into its infit and outfit mean-squares, S.E. and t.
void biasfinalstats(const Settings& s, const std::vector<BiasFitSums>& fitsums, BiasState& b);

// The t of a term from its size and information: 0 with no information
// (not above `minpositive`), else size / S.E. held to +-99.99. `se` gets the
// model S.E.
float termtstatistic(float size, float information, float minpositive, float& se);

// The variance lines of Table 11 from the S.D.s of the scores and of the
// residuals without bias (Table 5's) and of the residuals with bias.
std::vector<std::string> biasvariancelines(double sdscore, double sdresidual, double sdbiasresidual);

// Table 12: the bar charts of bias size and significance.
void biasbarcharts(const Settings& s, ReportSink& report, const BiasState& b);

}  // namespace kelvor
