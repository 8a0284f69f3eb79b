// The matching of the inter-rater agreement: pairs of observations of the
// same rated thing by two different raters, and what each pair adds.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "analysis/state/analysis.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/modelkernel.h"
#include "analysis/data/interrater.h"
#include "analysis/data/obspass.h"

namespace kelvor {

namespace {

// Probability of category c in probabilities p of a scale with top `top`;
// a category outside 0..top has probability 0.
float probability(const std::vector<float>& p, std::int32_t top, std::int32_t c) {
    if (c < 0 || c > top || !irwithin(p, c)) return 0.0f;
    return p[static_cast<std::size_t>(c)];
}

bool sameitem(std::int32_t x, std::int32_t y, const IrRows& rows, const std::vector<std::int16_t>& flags) {
    const std::int32_t* u = rows.row(x);
    const std::int32_t* v = rows.row(y);
    for (std::int32_t q = 1; q <= rows.width; ++q)
        if (irwithin(flags, q) && flags[static_cast<std::size_t>(q)] == -1 && u[q - 1] != v[q - 1]) return false;
    return true;
}

// Sets the current model, type and scale from a loaded observation.
bool setmodel(Observation& cur, const PassTables& t, const IrObservation& x) {
    if (!irwithin(t.instancemodel, x.model) || !irwithin(t.instancescale, x.model)) return false;
    const std::int32_t s = t.instancemodel[static_cast<std::size_t>(x.model)];
    cur.curinstance = x.model;
    cur.curscale = t.instancescale[static_cast<std::size_t>(x.model)];
    if (!irwithin(t.modeltype, s) || !irwithin(t.scaletop, cur.curscale)) return false;
    cur.scaletype = t.modeltype[static_cast<std::size_t>(s)];
    return true;
}

// One opportunity: its weight is the mean of the pair's weights.
void addpair(InterRaterStats& ir, std::vector<float>& opportunities, const IrSide& x, const IrSide& y) {
    const float w = (x.obs.weight + y.obs.weight) / 2;
    const float e = iragreement(x, y) * w;
    const auto kx = static_cast<std::size_t>(x.rater);
    const auto ky = static_cast<std::size_t>(y.rater);
    ir.irexpected += e;
    ir.irexppct[kx] += e;
    ir.irexppct[ky] += e;
    ir.iropportunities += w;
    opportunities[kx] += w;
    opportunities[ky] += w;
    if (x.obs.category == y.obs.category) {
        ir.irexact += w;
        ir.irobspct[kx] += w;
        ir.irobspct[ky] += w;
    }
}

}  // namespace

std::int32_t irgroupend(const std::vector<std::int32_t>& order, std::int32_t i, const IrRows& rows,
                        const std::vector<std::int16_t>& flags) {
    const auto n = static_cast<std::int32_t>(order.size()) - 1;
    std::int32_t j = i + 1;
    while (j <= n && sameitem(order[static_cast<std::size_t>(j)], order[static_cast<std::size_t>(i)], rows, flags))
        ++j;
    return j - 1;
}

bool irside(Observation& cur, ModelArrays& m, float hardware, FailureSink& failures, const PassTables& t,
            const IrObservation& x, IrSide& side) {
    if (!setmodel(cur, t, x)) {
        iroutofrange(failures, 10);
        return false;
    }
    side.obs = x;
    side.top = 0;
    if (x.status != 1) return true;
    side.top = t.scaletop[static_cast<std::size_t>(cur.curscale)];
    cur.obsmeasure = x.measure;
    catprobs(m, hardware, cur.curscale, cur.scaletype, static_cast<std::int16_t>(side.top), cur.obsmeasure);
    // A copy, as the next side's probabilities overwrite catprob; a category
    // past catprob's end has probability 0.
    const std::size_t size = std::max<std::size_t>(m.catprob.size(), 2);
    if (side.probs.size() < size) side.probs.resize(size, 0.0f);
    for (std::int32_t k = side.top; k >= 0; --k)
        if (irwithin(side.probs, k))
            side.probs[static_cast<std::size_t>(k)] =
                irwithin(m.catprob, k) ? m.catprob[static_cast<std::size_t>(k)] : 0.0f;
    return true;
}

float iragreement(const IrSide& x, const IrSide& y) {
    const bool xmeasured = x.obs.status == 1;
    const bool ymeasured = y.obs.status == 1;
    if (xmeasured && ymeasured) {
        float q = 0.0f;
        for (std::int32_t k = std::min(x.top, y.top); k >= 0; --k)
            q += probability(y.probs, y.top, k) * probability(x.probs, x.top, k);
        return q;
    }
    if (xmeasured) return probability(x.probs, x.top, y.obs.category);
    if (ymeasured) return probability(y.probs, y.top, x.obs.category);
    return x.obs.category == y.obs.category ? 1.0f : 0.0f;
}

bool irmatch(Analysis& a, const PassTables& t, const IrFacet& raters, const IrLoaded& loaded,
             std::vector<float>& opportunities) {
    const std::int32_t n = loaded.count();
    IrProgress bar{a};
    bar.start(static_cast<double>(n));
    if (!bar.open("Matching ...")) return false;
    InterRaterStats& ir = a.irstats;
    ir.iropportunities = 0;
    ir.irexact = 0;
    ir.irexpected = 0;
    const std::vector<std::int32_t>& order = loaded.order;
    const auto rater = [&](std::int32_t number) {
        return loaded.rows.row(number)[raters.position - 1] - raters.first;
    };
    RunFailures failures(a);
    const auto side = [&](std::int32_t number, IrSide& s) {
        return irside(a.store.current, a.arrays, a.settings.hardware, failures, t,
                      loaded.observations[static_cast<std::size_t>(number)], s);
    };
    IrSide x, y;
    std::int32_t i = 1;
    while (i < n) {
        const std::int32_t groupend = irgroupend(order, i, loaded.rows, raters.flags);
        for (std::int32_t ix = i; ix <= groupend; ++ix) {
            const std::int32_t ox = order[static_cast<std::size_t>(ix)];
            if (!side(ox, x)) return false;
            // The current observation keeps the first rater's weight and category.
            a.store.current.obsweight = x.obs.weight;
            a.store.current.obscategory = x.obs.category;
            x.rater = rater(ox);
            for (std::int32_t iy = ix + 1; iy <= groupend; ++iy) {
                const std::int32_t oy = order[static_cast<std::size_t>(iy)];
                y.rater = rater(oy);
                if (y.rater == x.rater) continue;  // the same rater twice is no opportunity
                if (!side(oy, y)) return false;
                addpair(ir, opportunities, x, y);
            }
            keypoll(a);
            if (stopping(a) || a.run.errornumber != 0 || a.run.fastforward != 0) return false;
            if (!bar.advance(static_cast<double>(ix))) return false;
        }
        i = groupend + 1;
    }
    return true;
}

void irpercentages(InterRaterStats& ir, const std::vector<float>& opportunities) {
    const std::size_t raters = std::min({ir.irobspct.size(), ir.irexppct.size(), opportunities.size()});
    for (std::size_t k = 0; k < raters; ++k) {
        if (!(opportunities[k] > 0)) continue;
        ir.irexppct[k] = ir.irexppct[k] * 100 / opportunities[k];
        ir.irobspct[k] = ir.irobspct[k] * 100 / opportunities[k];
    }
}

}  // namespace kelvor
