#include "analysis/report/reliability.h"

#include <cmath>
#include <cstdlib>
#include <exception>

#include "analysis/core/boxcodes.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/reportsink.h"
#include "analysis/core/userunits.h"
#include "analysis/kernel/fitstats.h"
#include "analysis/report/fixedwidth.h"
#include "analysis/report/numbertexts.h"
#include "analysis/report/summarysets.h"
#include "analysis/state/arrays.h"
#include "analysis/state/settings.h"
#include "analysis/state/tablestate.h"
#include "common/numbertext.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

// Population S.D.s of values 0..k of a set: sqrt(sum / count), the quotient
// held to at least 1E-9.
template <typename Array>
void setsd(const std::vector<double>& sums, double count, Array& sd) {
    for (std::size_t i = sd.size(); i-- > 0;) {
        double q = i < sums.size() ? sums[i] / count : 0.0;
        if (!(q >= 1e-9)) q = 1e-9;
        sd[i] = std::sqrt(q);
    }
}

void writeframe(ReportSink& report, const Settings& s, const TableLayout& t, const std::string& position, int code) {
    report.line(frameline(t.columnpicture, position, code, s.tableformat));
}

}  // namespace

std::string chisquaretext(double& value, double& df) {
    const float p = chisquareprob(value, df);
    return " chi-squared: " + onedecimal(value) + "  d.f.:" + numbertext(df) +
           "  significance (probability): " + twodecimals(p);
}

MeanSdSets finishsets(SummarySets& s) {
    if (s.estim.count > 0) setsd(s.estim.sums, s.estim.count, s.estimsd);
    if (s.measure.count > 0) setsd(s.measure.sums, s.measure.count, s.measuresd);
    if (s.score.count > 0) setsd(s.score.sums, s.score.count, s.scoresd);
    if (s.resp.wtotal > 0) {
        const std::vector<double> wsums(s.resp.wsums.begin(), s.resp.wsums.end());
        setsd(wsums, s.resp.wtotal, s.respsd);
    }
    MeanSdSets sets;
    sets.estimcount = s.estim.count;
    sets.estimmean = s.estim.means;
    sets.estimsd = s.estimsd;
    sets.scorecount = s.score.count;
    sets.scoremean = s.score.means;
    sets.scoresd = s.scoresd;
    sets.measurecount = s.measure.count;
    sets.measuremean = s.measure.means;
    sets.measuresd = s.measuresd;
    sets.respweight = s.resp.wtotal;
    sets.respmean = s.resp.wmeans;
    sets.respsd = s.respsd;
    sets.respweighted = s.resp.weightsnoted != 0;
    return sets;
}

void summaryrows(ReportSink& report, const Settings& s, TableState& tables, std::int32_t facet, std::int32_t group,
                 std::int32_t& firstflag) {
    try {
        const MeanSdSets sets = finishsets(tables.sums);
        const TableLayout& t = tables.layout;
        if (firstflag > 0) {
            firstflag = 0;
        } else {
            writeframe(report, s, t, "mid", 16);
        }
        MeanSdLayout layout;
        layout.summarypicture = t.summarypicture;
        layout.elementwidth = t.elementwidth;
        layout.elementsummary = tables.sums.elementsummary != 0;
        layout.biasmode = s.biasmode != 0;
        for (const std::string& line :
             meansdlines(s, report, sets, layout, static_cast<std::int16_t>(facet), static_cast<std::int16_t>(group)))
            report.line(line);
    } catch (const std::exception& e) {
        report.internalerror(internalerrortext("summaryrows", 0, 0, e.what()));
    }
}

void reliabilityblock(ReportSink& report, const Settings& settings, const TableState& tables, std::int32_t facet,
                      std::int32_t group) {
    (void)group;
    try {
        const SummarySets& s = tables.sums;
        if (s.elementsummary == 0) return;
        if (settings.biasmode == 0) {
            if (s.estim.count < 2 && s.measure.count < 2) return;
            writeframe(report, settings, tables.layout, "bot", 17);
            const std::string word = settings.standarderror != 0 ? "Real" : "Model";
            std::string prefix;
            auto twolines = [&](const StatSet& set, double sd0, const std::string& label) {
                const float observed = static_cast<float>(sd0 * sd0);
                float error = static_cast<float>(set.means[12]);
                report.line(separationline(settings, facet, observed, error, label + word + ", Populn"));
                const auto n = static_cast<float>(set.count);
                report.line(separationline(settings, facet, observed * n / (n - 1), error, label + word + ", Sample"));
            };
            if (s.measure.count >= 2 && s.measure.count != s.estim.count) {
                twolines(s.measure, s.measuresd[0], "   With extremes, ");
                prefix = "Without extremes, ";
            }
            if (s.estim.count >= 2) twolines(s.estim, s.estimsd[0], prefix);
            return;
        }
        if (s.estim.count > 1) {
            writeframe(report, settings, tables.layout, "bot", 18);
            double chi = s.estim.count * s.estim.means[9];
            double df = s.estim.count;
            report.line("Fixed (all = 0)" + chisquaretext(chi, df));
        }
    } catch (const std::exception& e) {
        report.internalerror(internalerrortext("reliabilityblock", 0, 0, e.what()));
    }
}

std::string separationline(const Settings& set, std::int32_t facet, float observed, float& error,
                           const std::string& label) {
    float truevariance = observed - error;
    if (!(truevariance >= 0)) truevariance = 0;
    if (!(error >= 1e-9f)) error = 1e-9f;
    const float reliability = observed > set.minexp ? truevariance / observed : 0.0f;
    const float separation = std::sqrt(truevariance / error);
    std::string line = label + ": RMSE " +
                       ltrimblanks(fixedsingle(userdispersion(set, std::sqrt(error)), 5, set.udecimals)) +
                       "  Adj (True) S.D. " +
                       ltrimblanks(fixedsingle(userdispersion(set, std::sqrt(truevariance)), 5, set.udecimals)) +
                       "  Separation " + ltrimblanks(fixedsingle(separation, 5, 2)) + "  Strata " +
                       ltrimblanks(fixedsingle((4 * separation + 1) / 3, 5, 2)) + "  Reliability ";
    if (facet >= 1 && !set.interrater.empty() && set.interrater[0] == facet) line += "(not inter-rater) ";
    line += ltrimblanks(fixedsingle(reliability, 4, 2));
    return line;
}

std::string randomchisquare(const Settings& s, const ModelArrays& m, SummarySets& sums, std::int32_t group,
                            float truevariance, const std::string& label, std::int32_t first, std::int32_t last) {
    clearsums(sums);
    StatSet& set = sums.score;
    for (std::int32_t e = std::max(first, 0); e <= last; ++e) {
        if (static_cast<std::size_t>(e) >= m.elemstatus.size()) break;
        const std::int32_t status = m.elemstatus[e];
        if (status == 0 || status == -4) continue;
        const std::int32_t g = e < static_cast<std::int32_t>(m.elemgroup.size()) ? m.elemgroup[e] : 0;
        if (group != 0 && std::abs(g) != group) continue;
        const double measure = e < static_cast<std::int32_t>(m.elemmeasure.size()) ? m.elemmeasure[e] : 0.0;
        const double se = e < static_cast<std::int32_t>(m.elemstats.size()) ? m.elemstats[e].se : 0.0;
        double sum = se * se + truevariance;
        if (!(sum >= 1e-9)) sum = 1e-9;
        const double w = 1.0 / sum;
        set.values = {w, w * measure, w * measure * measure, 0.0, 0.0};
        runningfivestats(set);
    }
    const double m0 = set.means[0], m1 = set.means[1], m2 = set.means[2];
    double chi = m0 > s.minexp ? set.count * (m2 - m1 * m1 / m0) : 0.0;
    double df = set.count - 2;
    return label + ",  Random (normal)" + chisquaretext(chi, df);
}

}  // namespace kelvor
