/*
 * Moves the parameters of each scale one step per pass and keeps the largest residuals and changes
 * for the iteration report. scalesetup goes through the scales: rating scales get new thresholds
 * from the observed and expected category counts, binomial and Poisson scales a new discrimination
 * from sums in catcumvar and catexpcount. Those counts and sums must be complete beforehand, as
 * nothing here gathers them. The maxima live in the shared EstimationState and run on from scale
 * to scale, each with a report line that is written when it is beaten. nextpriority is separate
 * and picks the facet priority level to work on next.
 */
#include "analysis/run/scaleupdate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/kernel/exponentlimit.h"
#include "analysis/report/iterationreport.h"
#include "analysis/run/scalerecount.h"
#include "analysis/spec/modelcodes.h"
#include "analysis/state/arrays.h"
#include "analysis/state/estimationstate.h"
#include "analysis/state/reportstate.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/settings.h"
#include "common/tablecells.h"

namespace kelvor {

namespace {

// The parts a scale update reads and the pending lines it writes.
struct ScaleUpdate {
    // References throughout, so the object is cheap to build for one call and must not outlive the
    // tables it was given.
    ModelArrays& m;
    EstimationState& est;
    ReportState& report;
    const RunControl& run;
    const Settings& settings;
    FailureSink& failures;

    std::string scalelabel(std::int32_t s) const {
        std::string text;
        modelcodes(m, text, cell(m.scaleinstance, s));
        return text;
    }

    // The reports of a rating scale's categories.
    void ratingmaxima(std::int32_t s, std::int16_t top) {
        for (int k = 0; k <= top; ++k) {
            // Category 0 has no threshold of its own, and a category with a nonzero status is not
            // moved, so both report a change of 0.
            const bool free = k >= 1 && cell(m.catstatus, s, k) == 0;
            const float change = free ? cell(m.scaleparam, s, k) - cell(m.prevthreshold, s, k) : 0.0f;
            const float value = cell(m.scaleparam, s, k);
            const float expected = static_cast<float>(cell(m.catexpcount, s, k));
            const float observed = static_cast<float>(cell(m.catobscount, s, k));
            double residual = 0;
            float relative = 0;
            // Before the JMLE phase residuals stay 0, so they cannot beat a maximum.
            if (run.estphase >= EstimationPhase::jmle) {
                residual = static_cast<double>(observed) - static_cast<double>(expected);
                relative = observed > 0 ? static_cast<float>(residual / observed) : 0.0f;
            }
            const bool biggerresidual = std::fabs(residual) > std::fabs(est.maxcatresidual);
            const bool biggerchange = std::fabs(change) > std::fabs(est.maxcatchange);
            const bool biggerrelative = std::fabs(relative) > std::fabs(est.maxrelresidual);
            // The label is built after this test, so the many categories that set no new maximum
            // cost no text work.
            if (!biggerresidual && !biggerchange && !biggerrelative) continue;
            const std::string label = scalelabel(s);
            auto line = [&](std::string& out) {
                residualline(settings, failures, out, run.estphase, "Scale:", label, k, observed, expected,
                             static_cast<float>(residual), relative, value, change);
            };
            if (biggerresidual) {
                est.maxcatresidual = residual;
                line(report.residualtext);
            }
            if (biggerchange) {
                est.maxcatchange = change;
                line(report.changetext);
            }
            if (biggerrelative) {
                est.maxrelresidual = relative;
                line(report.changetext);
            }
        }
    }

    // The discrimination of a binomial-trials or Poisson scale.
    void discriminationupdate(std::int32_t s, ScaleKind type) {
        // Status -1 is an anchored discrimination. countrecount skips it as well, so its observed
        // sum would not be current here. Status -2 does not stop the step: a value given without
        // an anchor is a starting value.
        if (cell(m.catstatus, s, 0) == -1) return;
        const float discrimination = cell(m.scaleparam, s, 0);
        const double expected = cell(m.catexpcount, s, 0);
        const double observed = cell(m.catcumvar, s, 0);
        const double residual = observed - expected;
        // A variance sum of 0 gives no information: no step rather than a division by 0.
        const double variance = cell(m.catcumvar, s, 1);
        float step = variance != 0.0 ? static_cast<float>(residual / variance) : 0.0f;
        // This check has to come before the loop: an infinite step times 0.9 stays infinite and
        // the loop would not end. A finite step shrinks until it is at most 0.1; 0.25 takes nine
        // rounds and ends near 0.097.
        if (!std::isfinite(step)) step = 0.0f;
        while (std::fabs(step) > 0.1f) step *= 0.9f;
        // The step is subtracted, so an observed sum above the expected one lowers the
        // discrimination.
        setcell(m.scaleparam, s, 0, discrimination - step);
        const bool biggerresidual = std::fabs(residual) > std::fabs(est.maxcatresidual);
        const bool biggerstep = std::fabs(step) > std::fabs(est.maxlogitchange);
        if (!biggerresidual && !biggerstep) return;
        const std::string label = scalelabel(s);
        auto line = [&](std::string& out) {
            residualline(settings, failures, out, run.estphase,
                         type == ScaleKind::binomialtrials ? "Bin Disc:" : "Poi Disc:", label, 2,
                         static_cast<float>(observed), static_cast<float>(expected), static_cast<float>(residual), 0.0f,
                         discrimination, step);
        };
        if (biggerresidual) {
            line(report.residualtext);
            est.maxcatresidual = residual;
        }
        if (biggerstep) {
            line(report.changetext);
            est.maxlogitchange = step;
        }
    }
};

}  // namespace

// Builds all proposals first and writes them afterwards, because the centring needs the whole set.
// Before the JMLE phase the thresholds stay as they are and are merely copied to prevthreshold,
// which makes their change 0.
void thresholdupdate(ModelArrays& m, std::int16_t top, std::int32_t s, float step, EstimationPhase estphase,
                     float minexp) {
    if (estphase < EstimationPhase::jmle) {
        for (int k = 0; k <= top; ++k) setcell(m.prevthreshold, s, k, cell(m.scaleparam, s, k));
        return;
    }
    const float floor = heldminexp(minexp);
    bool anchored = false;
    for (int k = 1; k <= top; ++k) anchored = anchored || cell(m.catstatus, s, k) == -1;
    std::vector<float> proposed(static_cast<std::size_t>(std::max<int>(top, 0)) + 1, 0.0f);
    float before = static_cast<float>(cell(m.catobscount, s, 0));
    float beforeexp = static_cast<float>(cell(m.catexpcount, s, 0));
    int gap = 0;
    float gapobs = 0, gapexp = 0;  // the counts of the last observed category before a gap
    for (int k = 1; k <= top; ++k) {
        const float observed = static_cast<float>(cell(m.catobscount, s, k));
        const float expected = static_cast<float>(cell(m.catexpcount, s, k));
        const float old = cell(m.scaleparam, s, k);
        float& next = proposed[static_cast<std::size_t>(k)];
        if (before > 0 && observed > 0) {
            next = old + step * logodds(before, observed, expected, beforeexp, floor);
        } else if (before > 0) {
            // An empty category gives no log-odds, so its threshold is held and the counts of the
            // category below the gap are remembered for the next observed one.
            gap = 1;
            gapobs = before;
            gapexp = beforeexp;
            next = old;
        } else if (observed == 0) {
            gap += 1;
            next = old;
        } else {
            // The step across a gap is shared over its empty categories: counts 10, 0, 0, 5
            // compare 10 with 5 at category 3 and divide by 2. If category 0 is empty and category
            // 1 is not, gap is still 0 and the divisor becomes 1.
            next = old +
                   step * logodds(gapobs, observed, expected, gapexp, floor) / static_cast<float>(gap != 0 ? gap : 1);
        }
        before = observed;
        beforeexp = expected;
    }
    float mean = 0;
    int n = 0;
    for (int k = 1; k <= top; ++k) {
        // Without anchors the proposals are centred: 0.5, 1.1 and -1.0 have mean 0.2 and become
        // 0.3, 0.9 and -1.2, which sum to 0. With anchors the shift is how far the anchored ones
        // would have moved on average, so an anchor at 1.0 with proposal 1.2 takes 0.2 off the
        // free thresholds.
        if (!anchored) {
            mean += proposed[static_cast<std::size_t>(k)];
            n += 1;
        } else if (cell(m.catstatus, s, k) == -1) {
            mean += proposed[static_cast<std::size_t>(k)] - cell(m.scaleparam, s, k);
            n += 1;
        }
    }
    if (n > 0) mean /= static_cast<float>(n);
    for (int k = 1; k <= top; ++k) {
        setcell(m.prevthreshold, s, k, cell(m.scaleparam, s, k));
        // Just status 0 takes its proposal; anchored, given and kept empty categories hold their
        // value although they may have counted in the mean.
        if (cell(m.catstatus, s, k) == 0) setcell(m.scaleparam, s, k, proposed[static_cast<std::size_t>(k)] - mean);
    }
}

void scalesetup(ModelArrays& m, EstimationState& est, ReportState& report, const RunControl& run,
                const Settings& settings, FailureSink& failures) {
    ScaleUpdate update{m, est, report, run, settings, failures};
    for (std::int32_t s = 0; s <= m.nscales; ++s) {
        ScaleKind type = ScaleKind::ratingscale;
        std::int16_t keep = 0;
        if (!scalemodeltype(m, s, type, keep)) continue;
        const std::int16_t top = cell(m.scaletop, s);
        // A top of 1 leaves a rating scale one threshold, which centring would set to 0 anyway, so
        // such scales are passed over.
        if (top > 1 && type == ScaleKind::ratingscale) {
            thresholdupdate(m, top, s, run.stepfactor, run.estphase, settings.minexp);
            update.ratingmaxima(s, top);
        } else if (top > 1 && type > ScaleKind::ratingscale && run.estphase >= EstimationPhase::jmle) {
            update.discriminationupdate(s, type);
        }
    }
}

// Takes the levels above 0 in rising order and then starts over. With levels 1 and 2 among facets
// that have elements, calls starting from -1 set priority to 1, 2, -1, 1 and so on. When no facet
// has a level above 0, it alternates between -1 and 0. True comes back just for a move from one
// level to a higher one, such as 1 to 2.
bool nextpriority(EstimationState& est, const ModelArrays& m) {
    if (est.priority == 0) {
        est.priority = -1;
        return false;
    }
    const std::int32_t floor = std::max(est.priority, 0);
    std::int32_t next = 0;
    bool found = false;
    for (std::int16_t f = 1; f <= m.nfacets; ++f) {
        if (cell(m.facetcount, f) <= 0) continue;
        const std::int32_t level = cell(m.facetpriority, f);
        if (level > floor && (!found || level < next)) {
            next = level;
            found = true;
        }
    }
    if (!found) {
        est.priority = est.priority >= 0 ? -1 : 0;
        return false;
    }
    const bool later = est.priority > 0;
    // abs() drops a negative sign before counting, so -2 becomes 3.
    if (later) est.prioritysteps = std::abs(est.prioritysteps) + 1;
    est.priority = next;
    return later;
}

}  // namespace kelvor
