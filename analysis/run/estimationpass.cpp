/*
 * Adds every remaining stored observation into the sums that the updates of measures and scales
 * read. estimationpass picks the route: with a recount due or the subset mode on, sequentialpass
 * writes straight into the shared arrays, otherwise parallelpass takes over. Within the sequential
 * route proxobservation serves the phases before JMLE and jmlesums the later ones, with constants
 * fixed once at the start of the pass. The caller must have set the store to its start, because
 * the loop runs on from obscurrent.
 */
#include "analysis/run/estimationpass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "analysis/data/obspass.h"
#include "analysis/data/obsstore.h"
#include "analysis/data/subsets.h"
#include "analysis/run/parallelpass.h"
#include "analysis/run/passparts.h"
#include "analysis/run/passsums.h"
#include "analysis/run/usableelements.h"
#include "analysis/state/estimationstate.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/settings.h"
#include "common/tablecells.h"

namespace kelvor {

using namespace passdetail;

// The vectors filled here share one index, the scale number, so each round of the loop must push
// exactly one entry to each.
PassConstants passdetail::passconstants(const PassParts& p, std::size_t probs) {
    const ModelArrays& m = p.arrays;
    PassConstants c;
    c.hardware = p.settings.hardware;
    c.shiftdelta = p.settings.shiftdelta;
    c.shift = static_cast<double>(c.shiftdelta);
    c.shiftfactor = std::exp(-c.shift);
    c.secant = p.estim.newtonstep == 0.0f;
    c.reversedsum = p.settings.reversedsum != 0;
    // The longest of the three tables sets the count, so a scale held in just one of them still
    // gets its entries.
    const std::size_t scales = std::max(m.scaletop.size(), std::max(m.scaleparam.size(), m.catstatus.size()));
    c.rows.reserve(scales);
    for (std::size_t s = 0; s < scales; ++s) {
        c.rows.push_back(scalerow(m, static_cast<std::int32_t>(s)));
        c.discriminated.push_back(cell(m.catstatus, static_cast<std::int64_t>(s), 0) != -1);
        c.ratings.push_back(ratingrow(c.rows.back(), ScaleKind::ratingscale,
                                      cell(m.scaletop, static_cast<std::int64_t>(s), std::int16_t{0}), c.hardware,
                                      probs));
        const RatingRow& rating = c.ratings.back();
        // The index `last` must fit the probability vector: last = 4 needs probs of at least 5.
        // Otherwise -1 takes the place of the power bound.
        const bool usable = rating.usable && probs > static_cast<std::size_t>(rating.last);
        c.vectorbound.push_back(usable ? rating.powerbound : -1.0);
        c.vectorlast.push_back(static_cast<std::int16_t>(rating.last));
    }
    return c;
}

namespace {

// Recount and PROX sums of one observation.
void proxobservation(const PassParts& p, const PassTables& t) {
    EstimationState& est = p.estim;
    ModelArrays& m = p.arrays;
    const Observation& o = p.store.state().current;
    const float w = o.obsweight;
    if (est.recount != 0) {
        float maxw = 0, obsw = 0;
        // Only status 1 adds to the observed category counts and sets usableseen; the element sums
        // below take other positive statuses as well.
        if (o.obsstatus == 1) {
            est.usableseen = true;
            if (double* c = cellat(m.catobscount, o.curscale, o.obscategory)) *c += w;
        }
        // With weight 2, top category 4 and observed category 3, the weighted maximum is 8 and the
        // weighted score 6.
        if (w != 1.0f) {
            maxw = static_cast<float>(o.topcategory) * w;
            obsw = static_cast<float>(o.obscategory) * w;
            est.weightsused = 1;
        } else {
            maxw = o.topcategory;
            obsw = o.obscategory;
        }
        for (const ObservationElement& x : usableelements(m, t, o)) {
            ElementStats& s = m.elemstats[static_cast<std::size_t>(x.slot)];
            if (!x.reversed) {
                elemaccumulate(s, o.obsdatum, w, maxw, obsw, false);
            } else if (p.settings.reversedsum != 0) {
                // A reversed element is credited from the top down: datum 1 on a scale with top
                // category 4 counts as 3. With reversedsum 0 it gets no recount sums.
                elemaccumulate(s, static_cast<std::int16_t>(o.topcategory - o.obsdatum), w, maxw, obsw, true);
            }
        }
    }
    DirectSink sink{m, est, true};
    proxsums(o, usableelements(m, t, o), m.positionmeasure, sink);
}

// The pass one observation after another: recounts, subset joins.
bool sequentialpass(const PassParts& p) {
    EstimationState& est = p.estim;
    ModelArrays& m = p.arrays;
    StoreState& store = p.store.state();
    const PassTables t = passtables(p);
    const PassConstants c = passconstants(p, m.catprob.size());
    DirectSink jmle{m, est, false};
    while (store.obscurrent < store.obscount) {
        nextobservation(p.store, m, t, p.control);
        Observation& o = store.current;
        // This test stands before the subset join, so an observation without a positive status
        // links no elements.
        if (o.obsstatus <= 0) continue;
        if (p.settings.subsetmode != 0) {
            subsetjoin(est.subsets, m);
            if (p.run.fastforward) {
                // Ctrl+F during a checking pass skips the subset check, not the iterations.
                p.control.mark("#");
                store.passmarks += 1;
                p.endsubsetcheck();
            }
        }
        if (p.run.estphase < EstimationPhase::jmle)
            proxobservation(p, t);
        else
            jmlesums(c, o, usableelements(m, t, o), m.catprob, jmle);
    }
    return !stopping(p.run);
}

}  // namespace

bool estimationpass(const PassParts& p, PassKeep& keep) {
    // A pass that recounts or joins subsets goes one observation after
    // another; the others run in chunks on every core.
    if (p.estim.recount != 0 || p.settings.subsetmode != 0) return sequentialpass(p);
    return parallelpass(p, *keep.parts_);
}

}  // namespace kelvor
