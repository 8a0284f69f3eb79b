// The matching of the inter-rater agreement: the groups of observations of
// the same rated thing, the two sides of a pair, and what each pair adds.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "analysis/core/failuresink.h"
#include "analysis/core/modelkernel.h"
#include "analysis/data/interrater.h"
#include "analysis/data/obspass.h"
#include "analysis/kernel/observation.h"
#include "analysis/state/arrays.h"

namespace kelvor {

namespace {

// Probability of category c in probabilities p of a scale with top `top`;
// a category outside 0..top has probability 0.
float probability(const std::vector<float>& p, std::int32_t top, std::int32_t c) {
    // The table test covers a scale top that lies past the end of the probabilities; such a
    // category also counts as 0.
    if (c < 0 || c > top || !insidetable(p, c)) return 0.0f;
    return p[static_cast<std::size_t>(c)];
}

// The rows start at position 1, hence the q - 1, while the flags are indexed by position itself.
// Positions not flagged -1, the rater's among them, may differ.
bool sameitem(std::int32_t x, std::int32_t y, const AgreementRows& rows, const std::vector<std::int16_t>& flags) {
    const std::int32_t* u = rows.row(x);
    const std::int32_t* v = rows.row(y);
    for (std::int32_t q = 1; q <= rows.width; ++q)
        if (insidetable(flags, q) && flags[static_cast<std::size_t>(q)] == -1 && u[q - 1] != v[q - 1]) return false;
    return true;
}

// Sets the current model, type and scale from a loaded observation.
bool setmodel(Observation& cur, const PassTables& t, const AgreementObservation& x) {
    // These tests come before `cur` changes, but the pair of tests below follows the new instance
    // and scale, so a false result can leave `cur` partly set.
    if (!insidetable(t.instancemodel, x.model) || !insidetable(t.instancescale, x.model)) return false;
    const std::int32_t s = t.instancemodel[static_cast<std::size_t>(x.model)];
    cur.curinstance = x.model;
    cur.curscale = t.instancescale[static_cast<std::size_t>(x.model)];
    if (!insidetable(t.modeltype, s) || !insidetable(t.scaletop, cur.curscale)) return false;
    cur.scaletype = t.modeltype[static_cast<std::size_t>(s)];
    return true;
}

}  // namespace

// This needs `order` already sorted by the same flags, as only then do equal rows lie side by
// side. With n = 5 and i = 2, if places 3 and 4 agree with place 2 and place 5 does not, j stops
// at 5 and the result is 4. An observation that stands alone returns i itself.
std::int32_t ratedgroupend(const std::vector<std::int32_t>& order, std::int32_t i, const AgreementRows& rows,
                           const std::vector<std::int16_t>& flags) {
    const auto n = static_cast<std::int32_t>(order.size()) - 1;
    std::int32_t j = i + 1;
    while (j <= n && sameitem(order[static_cast<std::size_t>(j)], order[static_cast<std::size_t>(i)], rows, flags)) ++j;
    return j - 1;
}

bool takeraterside(Observation& cur, ModelArrays& m, float hardware, FailureSink& failures, const PassTables& t,
                   const AgreementObservation& x, RaterSide& side) {
    if (!setmodel(cur, t, x)) {
        reportindexoutofrange(failures, 10);
        return false;
    }
    side.obs = x;
    side.top = 0;
    // The probabilities of an earlier use stay in `side.probs` here; agreementprobability reads
    // them only for status 1.
    if (x.status != 1) return true;
    side.top = t.scaletop[static_cast<std::size_t>(cur.curscale)];
    cur.obsmeasure = x.measure;
    catprobs(m, hardware, cur.curscale, cur.scaletype, static_cast<std::int16_t>(side.top), cur.obsmeasure);
    // A copy, as the next side's probabilities overwrite catprob; a category
    // past catprob's end has probability 0.
    const std::size_t size = std::max<std::size_t>(m.catprob.size(), 2);
    // The table only grows, so a side reused for many pairs seldom allocates. Entries above the
    // new top may be left from a wider scale, which is why readers must stop at `top`.
    if (side.probs.size() < size) side.probs.resize(size, 0.0f);
    for (std::int32_t k = side.top; k >= 0; --k)
        if (insidetable(side.probs, k))
            side.probs[static_cast<std::size_t>(k)] =
                insidetable(m.catprob, k) ? m.catprob[static_cast<std::size_t>(k)] : 0.0f;
    return true;
}

void addraterpair(InterRaterStats& ir, std::vector<float>& opportunities, const RaterSide& x, const RaterSide& y) {
    // Weights 1 and 2 give w = 1.5; with a probability of 0.4 the pair then adds 0.6 to the
    // expected agreement.
    const float w = (x.obs.weight + y.obs.weight) / 2;
    const float e = agreementprobability(x, y) * w;
    // The rater numbers index the per-rater tables without a range check, so the caller must have
    // sized these for the whole rater facet.
    const auto kx = static_cast<std::size_t>(x.rater);
    const auto ky = static_cast<std::size_t>(y.rater);
    ir.expectedagreement += e;
    ir.expectedpercent[kx] += e;
    ir.expectedpercent[ky] += e;
    ir.opportunityweight += w;
    opportunities[kx] += w;
    opportunities[ky] += w;
    if (x.obs.category == y.obs.category) {
        ir.exactagreement += w;
        ir.observedpercent[kx] += w;
        ir.observedpercent[ky] += w;
    }
}

float agreementprobability(const RaterSide& x, const RaterSide& y) {
    const bool xmeasured = x.obs.status == 1;
    const bool ymeasured = y.obs.status == 1;
    if (xmeasured && ymeasured) {
        // The two ratings are taken as independent, so the products are summed over the categories
        // both scales have. Probabilities 0.2, 0.5, 0.3 and 0.1, 0.6, 0.3 give 0.02 + 0.30 + 0.09
        // = 0.41.
        float q = 0.0f;
        for (std::int32_t k = std::min(x.top, y.top); k >= 0; --k)
            q += probability(y.probs, y.top, k) * probability(x.probs, x.top, k);
        return q;
    }
    if (xmeasured) return probability(x.probs, x.top, y.obs.category);
    if (ymeasured) return probability(y.probs, y.top, x.obs.category);
    return x.obs.category == y.obs.category ? 1.0f : 0.0f;
}

void raterpercentages(InterRaterStats& ir, const std::vector<float>& opportunities) {
    const std::size_t raters = std::min({ir.observedpercent.size(), ir.expectedpercent.size(), opportunities.size()});
    for (std::size_t k = 0; k < raters; ++k) {
        // A rater without opportunities keeps its sums, which avoids a division by zero. For the
        // others, 3 agreed out of 4 become 75; a second call would scale the percentages again.
        if (!(opportunities[k] > 0)) continue;
        ir.expectedpercent[k] = ir.expectedpercent[k] * 100 / opportunities[k];
        ir.observedpercent[k] = ir.observedpercent[k] * 100 / opportunities[k];
    }
}

}  // namespace kelvor
