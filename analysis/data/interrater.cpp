#include "analysis/data/interrater.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <utility>

#include "analysis/core/analysis.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/formutils.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/modelkernel.h"
#include "analysis/core/reportlines.h"
#include "analysis/data/obspass.h"
#include "analysis/kernel/catprobs.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

// Progress marks: the nearest whole number, halves to the even one.
std::int64_t marksdue(double value) { return static_cast<std::int64_t>(std::nearbyint(value)); }

bool fastforwarding(const Analysis& a) { return a.run.fastforward != 0; }

template <typename T>
bool within(const std::vector<T>& table, std::int64_t index) {
    return index >= 0 && static_cast<std::uint64_t>(index) < table.size();
}
template <typename T>
bool within(std::span<const T> table, std::int64_t index) {
    return index >= 0 && static_cast<std::uint64_t>(index) < table.size();
}

void outofrange(Analysis& a, int step) {
    internalerror(a, "interraterstats" + numbertext(step) + " : 9 Subscript out of range");
}

// The statistics cannot be computed: no inter-rater lines.
void notcomputed(Analysis& a, const std::string& warning) {
    if (!warning.empty()) warnline(a, warning);
    a.settings.interrater[0] = 0;
}

void closebar(Analysis& a) {
    const double missing = static_cast<double>(a.settings.progresswidth) - static_cast<double>(a.store.passmarks);
    colourline(a, repchar(static_cast<long>(marksdue(missing)), "=") + "<");
}

// Marks due after `done` steps of `progressscale` each; false when the run stops.
bool advancemarks(Analysis& a, double done) {
    ObservationStore& st = a.store;
    st.progressdone = marksdue(done * st.progressscale);
    if (st.progressdone > st.passmarks) {
        showmark(a, repchar(static_cast<long>(st.progressdone - st.passmarks), "="));
        if (stopping(a)) return false;
        st.passmarks = st.progressdone;
    }
    return true;
}

// What one loaded observation keeps for the matching.
struct IrObservation {
    std::int32_t model = 0;    // curmodel
    float weight = 0;          // obsweight
    std::int16_t category = 0; // curcategory
    float measure = 0;         // obsmeasure
    std::int16_t status = 0;   // obsstatus
};

// Probability of category c in probabilities p of a scale with top `top`;
// a category outside 0..top has probability 0.
float probability(const std::vector<float>& p, std::int32_t top, std::int32_t c) {
    if (c < 0 || c > top || !within(p, c)) return 0.0f;
    return p[static_cast<std::size_t>(c)];
}

bool greater(std::int32_t first, std::int32_t second, const IrRows& rows,
             const std::vector<std::int16_t>& flags) {
    return ircompare(first, second, rows, flags) == -1;
}

}  // namespace

std::int32_t ircompare(std::int32_t first, std::int32_t second, const IrRows& rows,
                       const std::vector<std::int16_t>& flags) {
    const std::int32_t* a = rows.row(first);
    const std::int32_t* b = rows.row(second);
    for (std::int32_t p = 1; p <= rows.width; ++p) {
        if (!within(flags, p) || flags[static_cast<std::size_t>(p)] != -1) continue;
        const std::int32_t x = a[p - 1];
        const std::int32_t y = b[p - 1];
        if (x != y) return x > y ? -1 : 0;
    }
    return 0;
}

void irsift(std::vector<std::int32_t>& order, std::int32_t root, std::int32_t lower, std::int32_t upper,
            const IrRows& rows, const std::vector<std::int16_t>& flags) {
    std::int64_t r = root;
    for (;;) {
        std::int64_t c = 2 * r - lower + 1;
        if (c > upper) return;
        const auto at = [&order](std::int64_t i) { return order[static_cast<std::size_t>(i)]; };
        if (c < upper && greater(at(c + 1), at(c), rows, flags)) c += 1;
        if (greater(at(r), at(c), rows, flags)) return;
        std::swap(order[static_cast<std::size_t>(r)], order[static_cast<std::size_t>(c)]);
        r = c;
    }
}

void irsort(Analysis& a, std::int32_t n, std::vector<std::int32_t>& order, const IrRows& rows,
            const std::vector<std::int16_t>& flags) {
    if (n < 1 || order.size() <= static_cast<std::size_t>(n)) return;
    ObservationStore& st = a.store;
    st.passmarks = 0;
    std::int64_t steps = 0;
    const std::int32_t h = (n + 1) / 2;
    st.progressscale = static_cast<double>(a.settings.progresswidth) / (static_cast<double>(n) + h - 1);
    // The progress step after every sift; false when the sort is to end.
    auto step = [&]() {
        if (fastforwarding(a)) return false;
        steps += 1;
        if (!advancemarks(a, static_cast<double>(steps))) return false;
        keypoll(a);
        return !stopping(a);
    };
    for (std::int32_t r = h; r >= 1; --r) {
        irsift(order, r, 1, n, rows, flags);
        if (!step()) return;
    }
    for (std::int32_t m = n; m >= 2; --m) {
        std::swap(order[static_cast<std::size_t>(m)], order[1]);
        irsift(order, 1, 1, m - 1, rows, flags);
        if (!step()) return;
    }
}

void interraterstats(Analysis& a) { interraterstats(a, passtables(a)); }

void interraterstats(Analysis& a, const PassTables& t) {
    std::vector<std::int16_t>& interrater = a.settings.interrater;
    if (interrater.empty()) return;
    const std::int16_t f = interrater[0];
    if (f < 1) return;
    ModelArrays& m = a.arrays;
    const std::int32_t np = t.npositions;
    if (np < 0 || !within(t.activefacet, np)) {
        outofrange(a, 2);
        return;
    }

    // 2. The rater position.
    std::int32_t p = 0;
    for (std::int32_t i = 1; i <= np && p == 0; ++i)
        if (t.activefacet[static_cast<std::size_t>(i)] == f) p = i;
    if (p == 0) {
        notcomputed(a, "Inter-rater agreement facet" + numbertext(f) +
                           " is not active in the data: interrater agreement not computed");
        return;
    }

    // 3. Agreement positions: every other facet, or the facets listed after the rater facet.
    std::vector<std::int16_t> flags(static_cast<std::size_t>(np) + 1, 0);
    bool agreement = false;
    for (std::int32_t i = 1; i <= np; ++i) {
        const std::int16_t facet = t.activefacet[static_cast<std::size_t>(i)];
        if (facet < 1 || facet == f) continue;
        const bool listed = interrater.size() == 1 ||
                            std::find(interrater.begin() + 1, interrater.end(), facet) != interrater.end();
        if (listed) {
            flags[static_cast<std::size_t>(i)] = -1;
            agreement = true;
        }
    }
    if (!agreement) {
        notcomputed(a, "No active agreement facets: interrater agreement not computed");
        return;
    }
    flags[static_cast<std::size_t>(p)] = 1;

    // 4. Observation numbers must fit the 32-bit order table.
    ObservationStore& st = a.store;
    if (st.obscount > 2147483646) {
        notcomputed(a, "Interrater=0 ; too many observations to match");
        return;
    }

    // 5. At least two raters with observations.
    if (!within(m.facetlow, f) || !within(m.facethigh, f)) {
        notcomputed(a, "");
        return;
    }
    const std::int32_t first = m.facetlow[static_cast<std::size_t>(f)];
    const std::int32_t last = m.facethigh[static_cast<std::size_t>(f)];
    int rated = 0;
    for (std::int32_t k = std::max(first, 1); k <= last && rated < 2; ++k)
        if (within(m.elemstats, k) && m.elemstats[static_cast<std::size_t>(k)].tcount != 0) ++rated;
    if (rated < 2) {
        notcomputed(a, "");
        return;
    }

    // 6. Work tables. The percentages are sized by the caller; a table
    // smaller than the facet is grown so that every rater has its place.
    const auto raters = static_cast<std::size_t>(last - first) + 1;
    InterRaterStats& ir = a.irstats;
    if (ir.irobspct.size() < raters) ir.irobspct.resize(raters, 0.0f);
    if (ir.irexppct.size() < raters) ir.irexppct.resize(raters, 0.0f);
    std::vector<float> opportunities(raters, 0.0f);
    showline(a, "Computing inter-rater agreement for facet" + numbertext(f) + ": press Ctrl+F to exit");
    if (stopping(a)) return;
    const std::string nomemory = "Interrater=0 ; not enough allocatable memory available for ";
    std::vector<std::int32_t> order;
    std::vector<IrObservation> observations;
    IrRows rows;
    rows.width = np;
    try {
        order.reserve(static_cast<std::size_t>(st.obscount) + 1);
        observations.reserve(static_cast<std::size_t>(st.obscount) + 1);
        rows.cells.reserve(static_cast<std::size_t>(st.obscount) * static_cast<std::size_t>(np));
    } catch (const std::bad_alloc&) {
        notcomputed(a, nomemory);
        return;
    } catch (const std::length_error&) {
        notcomputed(a, nomemory);
        return;
    }
    order.push_back(0);
    observations.push_back(IrObservation{});

    // 7. Loading.
    showline(a, "Loading up to" + numbertext(st.obscount) + " observations ...");
    startpass(a);
    if (stopping(a)) return;
    std::int32_t n = 0;
    const Observation& o = st.current;
    while (st.obscurrent < st.obscount) {
        s4710(a, t);
        if (fastforwarding(a) || stopping(a)) return;
        if (o.obsstatus != 1 && o.obsstatus != 2 && o.obsstatus != -3) continue;
        if (!(o.obsweight > 0)) continue;
        if (st.storedelements.size() <= static_cast<std::size_t>(np)) {
            outofrange(a, 7);
            return;
        }
        const std::int32_t r = st.storedelements[static_cast<std::size_t>(p)];
        if (r < first || r > last) continue;
        try {
            n += 1;
            order.push_back(n);
            observations.push_back(IrObservation{o.curinstance, o.obsweight, o.obscategory, o.obsmeasure, o.obsstatus});
            rows.cells.insert(rows.cells.end(), st.storedelements.begin() + 1,
                              st.storedelements.begin() + 1 + np);
        } catch (const std::bad_alloc&) {
            notcomputed(a, nomemory);
            return;
        }
    }

    // 8.
    closebar(a);
    if (n == 0) {
        notcomputed(a, "Interrater=0 ; no relevant observations");
        return;
    }

    // 9. Sorting.
    showline(a, "Sorting" + numbertext(n) + " observations ...");
    showmark(a, ">");
    if (stopping(a)) return;
    irsort(a, n, order, rows, flags);
    if (fastforwarding(a)) return;
    closebar(a);
    if (stopping(a)) return;

    // 10. Matching.
    showline(a, "Matching ...");
    showmark(a, ">");
    st.passmarks = 0;
    if (stopping(a)) return;
    st.progressscale = static_cast<double>(a.settings.progresswidth) / static_cast<double>(n);
    ir.iropportunities = 0;
    ir.irexact = 0;
    ir.irexpected = 0;
    Observation& cur = st.current;
    const float hardware = a.settings.hardware;
    std::vector<float> pa(std::max<std::size_t>(m.catprob.size(), 2), 0.0f);

    // Sets the current model, type and scale from a loaded observation.
    auto setmodel = [&](const IrObservation& x) {
        if (!within(t.instancemodel, x.model) || !within(t.instancescale, x.model)) return false;
        const std::int32_t s = t.instancemodel[static_cast<std::size_t>(x.model)];
        cur.curinstance = x.model;
        cur.curscale = t.instancescale[static_cast<std::size_t>(x.model)];
        if (!within(t.modeltype, s) || !within(t.scaletop, cur.curscale)) return false;
        cur.scaletype = t.modeltype[static_cast<std::size_t>(s)];
        return true;
    };
    auto sameitem = [&](std::int32_t x, std::int32_t y) {
        const std::int32_t* u = rows.row(x);
        const std::int32_t* v = rows.row(y);
        for (std::int32_t q = 1; q <= np; ++q)
            if (flags[static_cast<std::size_t>(q)] == -1 && u[q - 1] != v[q - 1]) return false;
        return true;
    };

    std::int32_t i = 1;
    while (i < n) {
        std::int32_t j = i + 1;
        while (j <= n && sameitem(order[static_cast<std::size_t>(j)], order[static_cast<std::size_t>(i)])) ++j;
        const std::int32_t groupend = j - 1;
        for (std::int32_t ia = i; ia <= groupend; ++ia) {
            const std::int32_t oa = order[static_cast<std::size_t>(ia)];
            const IrObservation& A = observations[static_cast<std::size_t>(oa)];
            if (!setmodel(A)) {
                outofrange(a, 10);
                return;
            }
            cur.obsweight = A.weight;
            cur.obscategory = A.category;
            const std::int32_t ra = rows.row(oa)[p - 1] - first;
            std::int32_t topa = 0;
            if (A.status == 1) {
                topa = t.scaletop[static_cast<std::size_t>(cur.curscale)];
                cur.obsmeasure = A.measure;
                catprobs(m, hardware, cur.curscale, cur.scaletype, static_cast<std::int16_t>(topa), cur.obsmeasure);
                if (stopping(a)) return;
                std::fill(pa.begin(), pa.end(), 0.0f);
                for (std::int32_t k = topa; k >= 0; --k)
                    if (within(m.catprob, k) && within(pa, k))
                        pa[static_cast<std::size_t>(k)] = m.catprob[static_cast<std::size_t>(k)];
            }
            for (std::int32_t ib = ia + 1; ib <= groupend; ++ib) {
                const std::int32_t ob = order[static_cast<std::size_t>(ib)];
                const std::int32_t rb = rows.row(ob)[p - 1] - first;
                if (rb == ra) continue;  // the same rater twice is no opportunity
                const IrObservation& B = observations[static_cast<std::size_t>(ob)];
                if (!setmodel(B)) {
                    outofrange(a, 10);
                    return;
                }
                std::int32_t topb = 0;
                if (B.status == 1) {
                    topb = t.scaletop[static_cast<std::size_t>(cur.curscale)];
                    cur.obsmeasure = B.measure;
                    catprobs(m, hardware, cur.curscale, cur.scaletype, static_cast<std::int16_t>(topb), cur.obsmeasure);
                    if (stopping(a)) return;
                }
                const std::vector<float>& pb = m.catprob;
                float q = 0.0f;
                if (A.status == 1 && B.status == 1) {
                    for (std::int32_t k = std::min(topa, topb); k >= 0; --k)
                        q += probability(pb, topb, k) * probability(pa, topa, k);
                } else if (A.status == 1) {
                    q = probability(pa, topa, B.category);
                } else if (B.status == 1) {
                    q = probability(pb, topb, A.category);
                } else {
                    q = A.category == B.category ? 1.0f : 0.0f;
                }
                const float w = (A.weight + B.weight) / 2;
                const float e = q * w;
                const auto ka = static_cast<std::size_t>(ra);
                const auto kb = static_cast<std::size_t>(rb);
                ir.irexpected += e;
                ir.irexppct[ka] += e;
                ir.irexppct[kb] += e;
                ir.iropportunities += w;
                opportunities[ka] += w;
                opportunities[kb] += w;
                if (A.category == B.category) {
                    ir.irexact += w;
                    ir.irobspct[ka] += w;
                    ir.irobspct[kb] += w;
                }
            }
            keypoll(a);
            if (stopping(a) || a.run.errornumber != 0 || fastforwarding(a)) return;
            if (!advancemarks(a, static_cast<double>(ia))) return;
        }
        i = groupend + 1;
    }

    // 11. Percentages of each rater's opportunities.
    for (std::size_t k = 0; k < ir.irobspct.size() && k < opportunities.size(); ++k) {
        if (!(opportunities[k] > 0)) continue;
        ir.irexppct[k] = ir.irexppct[k] * 100 / opportunities[k];
        ir.irobspct[k] = ir.irobspct[k] * 100 / opportunities[k];
    }
    // 12.
    closebar(a);
}

}  // namespace kelvor
