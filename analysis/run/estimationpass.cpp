#include "analysis/run/estimationpass.h"

#include <cmath>

#include "analysis/core/analysis.h"
#include "analysis/core/modelkernel.h"
#include "analysis/core/reportlines.h"
#include "analysis/data/fastforward.h"
#include "analysis/data/obspass.h"
#include "analysis/data/subsets.h"
#include "analysis/kernel/catprobs.h"
#include "analysis/run/usableelements.h"
#include "common/tablecells.h"

namespace kelvor {

namespace {

// The log-numerator terms t(k) of the discrimination of a binomial-trials or
// Poisson scale, and their first two moments over the probabilities.
struct PsiMoments {
    float s1 = 0, s2 = 0;
};
PsiMoments discriminationmoments(const std::vector<float>& p, std::int16_t type, std::int16_t top, int last) {
    PsiMoments r;
    float t = 0;
    if (type == 1) {
        for (int k = 1; k <= top && static_cast<std::size_t>(k) < p.size(); ++k) {
            t += static_cast<float>(std::log(static_cast<double>(k)) - std::log(static_cast<double>(top - k + 1)));
            r.s1 += t * p[static_cast<std::size_t>(k)];
            r.s2 += t * t * p[static_cast<std::size_t>(k)];
        }
    } else {
        for (int k = 2; k <= last && static_cast<std::size_t>(k) < p.size(); ++k) {
            t += static_cast<float>(std::log(static_cast<double>(k)));  // ln k!, as ln 1 = 0
            r.s1 += t * p[static_cast<std::size_t>(k)];
            r.s2 += t * t * p[static_cast<std::size_t>(k)];
        }
    }
    return r;
}

// Recount and PROX sums of one observation.
void proxobservation(Analysis& a, const PassTables& t) {
    EstimationState& est = a.estim;
    ModelArrays& m = a.arrays;
    const Observation& o = a.store.current;
    const float w = o.obsweight;
    const bool recount = est.recount != 0;
    float maxw = 0, obsw = 0;
    if (recount) {
        if (o.obsstatus == 1) {
            est.usableseen = true;
            if (double* c = cellat(m.catobscount, o.curscale, o.obscategory)) *c += w;
        }
        if (w != 1.0f) {
            maxw = static_cast<float>(o.topcategory) * w;
            obsw = static_cast<float>(o.obscategory) * w;
            est.weightsused = 1;
        } else {
            maxw = o.topcategory;
            obsw = o.obscategory;
        }
    }
    if (recount || o.scaletype < 2) {
        for (const ObservationElement& x : usableelements(m, t, o)) {
            ElementStats& s = m.elemstats[static_cast<std::size_t>(x.slot)];
            if (recount) {
                if (!x.reversed) {
                    elemaccumulate(s, o.obsdatum, w, maxw, obsw, false);
                } else if (a.settings.reversedsum != 0) {
                    elemaccumulate(s, static_cast<std::int16_t>(o.topcategory - o.obsdatum), w, maxw, obsw, true);
                }
            }
            if (o.scaletype < 2) {
                const float r = (o.obsmeasure - cell(m.positionmeasure, x.position)) * w;
                s.outfitvar += r;  // expectedsum
                s.se += r * r;
                s.fairsum += w;    // laststep: the PROX weight sum
            }
        }
    }
    if (o.scaletype >= 2) est.switchtojmle = true;  // PROX is not used for Poisson counts
}

// Expected scores, variances and category counts of one observation.
void jmleobservation(Analysis& a, const PassTables& t) {
    EstimationState& est = a.estim;
    ModelArrays& m = a.arrays;
    Observation& o = a.store.current;
    const float w = o.obsweight;
    const float hardware = a.settings.hardware;
    if (est.measurelow > est.measurehigh) {
        est.measurelow = est.measurehigh = o.obsmeasure;
    } else {
        est.measurelow = std::min(est.measurelow, o.obsmeasure);
        est.measurehigh = std::max(est.measurehigh, o.obsmeasure);
    }
    float shifted = 0;
    if (est.newtonstep == 0.0f)
        shifted = catprobs(m, hardware, o.curscale, o.scaletype, o.topcategory, o.obsmeasure - a.settings.shiftdelta);
    currentprobs(o, m, hardware);
    const float expected = o.expectedscore;
    const std::vector<float>& p = m.catprob;
    const std::int16_t top = o.topcategory;
    const int last = p.size() >= 2 ? catprobslast(o.scaletype, top, p.size() - 1) : 0;

    if (top > 1 && o.obsstatus == 1) {
        if (o.scaletype == 0) {
            for (int k = top; k >= 0; --k)
                if (double* c = cellat(m.catexpcount, o.curscale, k)) *c += w * cell(p, k);
        } else if (cell(m.catstatus, o.curscale, 0) != -1) {
            const PsiMoments psi = discriminationmoments(p, o.scaletype, top, last);
            if (double* c = cellat(m.catexpcount, o.curscale, 0)) *c += psi.s1 * w;
            if (double* c = cellat(m.catcumvar, o.curscale, 1)) *c += (psi.s2 - psi.s1 * psi.s1) * w;
        }
    }

    float variance = 0;
    if (top > 1) {
        const int n = o.scaletype == 0 || o.scaletype == 1 ? std::min<int>(top, last) : last;
        for (int k = 1; k <= n; ++k) variance += static_cast<float>(k * k) * cell(p, k);
        variance -= expected * expected;
    } else {
        variance = expected - expected * expected;
    }
    if (variance < 0) variance = 0;

    for (const ObservationElement& x : usableelements(m, t, o)) {
        ElementStats& s = m.elemstats[static_cast<std::size_t>(x.slot)];
        DiscSums* d = cellat(est.discsums, x.slot);
        s.se += variance * w;
        if (!x.reversed) {
            s.outfitvar += expected * w;  // expectedsum
            if (d != nullptr) d->shiftedsum += shifted * w;
        } else if (a.settings.reversedsum != 0) {
            s.outfitvar += (static_cast<float>(top) - expected) * w;
            if (d != nullptr) d->shiftedsum += (static_cast<float>(top) - shifted) * w;
        }
    }
}

}  // namespace

bool estimationpass(Analysis& a) {
    EstimationState& est = a.estim;
    const PassTables t = passtables(a);
    while (a.store.obscurrent < a.store.obscount) {
        s4710(a, t);
        if (stopping(a)) return false;
        const Observation& o = a.store.current;
        if (o.obsstatus <= 0) continue;
        if (a.settings.subsetmode != 0) {
            subsetjoin(est.subsets, a.arrays);
            if (a.run.fastforward != 0) {
                // Ctrl+F during a checking pass skips the subset check, not the iterations.
                showmark(a, "#");
                a.store.passmarks += 1;
                a.settings.subsetmode = 0;
                fastforwardoff(a);
                if (stopping(a)) return false;
            }
        }
        if (a.run.estphase < 2) proxobservation(a, t);
        else jmleobservation(a, t);
    }
    return !stopping(a);
}

}  // namespace kelvor
