/*
 * Two passes over the stored observations give elements a correlation between their own scores and
 * the average scores of the elements they meet. The counting pass reads the stores directly and
 * gathers a weighted count and score total per element. The second pass flags the facets to use,
 * fetches observations through nextobservation and adds pairs of elements to running sums, from
 * which finishpointbiserial computes ptcorr. It divides the totals of the first pass to get its
 * averages, so counting must be complete before it starts, and finishing releases the sums both
 * passes share.
 */
#include "analysis/data/pbscorr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "analysis/data/obspass.h"
#include "analysis/data/obsstore.h"
#include "analysis/kernel/ptmeasure.h"
#include "analysis/state/settings.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

// Progress marks: the nearest whole number, halves to the even one.
std::int64_t marksdue(double value) { return static_cast<std::int64_t>(std::nearbyint(value)); }

// A number from the store or a table that points outside the tables: the
// run cannot go on soundly.
void outofrange(FailureSink& failures, const char* routine, int step) {
    // The routine name and step number lead the text so that the report tells which check failed.
    // This only reports; the callers return right afterwards, before the bad index is used.
    failures.internalerror(std::string(routine) + numbertext(step) + " : 9 Subscript out of range");
}

// A negative index is refused before the cast to unsigned, and an empty table refuses every index.
// The 64-bit parameter takes 16-bit and 32-bit indexes and computed offsets without narrowing.
template <typename T>
bool within(std::span<const T> table, std::int64_t index) {
    return index >= 0 && static_cast<std::uint64_t>(index) < table.size();
}
template <typename T>
bool within(const std::vector<T>& table, std::int64_t index) {
    return index >= 0 && static_cast<std::uint64_t>(index) < table.size();
}

// Whether position p is a "-" position of sign row `signrow`; false with
// `ok` cleared when the row lies outside the sign table.
bool minusposition(const PassTables& t, std::int32_t signrow, std::int32_t p, bool& ok) {
    ok = true;
    if (signrow == 0) return false;
    // The sign table is one flat array of rows: with a stride of 5, row 2 and position 3 land on
    // entry 13. The product is taken in 64 bits so that it does not wrap at 32.
    const std::int64_t at = static_cast<std::int64_t>(signrow) * static_cast<std::int64_t>(t.signstride) + p;
    // A position at or beyond the stride would fall into the next row and could still lie inside
    // the table, so testing the offset alone would not catch it.
    if (signrow < 0 || t.signstride <= static_cast<std::size_t>(p) || !within(t.signrows, at)) {
        ok = false;
        return false;
    }
    return t.signrows[static_cast<std::size_t>(at)] != 0;
}

}  // namespace

void scoremax(ScaleKind type, std::int16_t top, std::int16_t& result) {
    switch (type) {
        case ScaleKind::ratingscale: result = top; break;
        case ScaleKind::binomialtrials: result = 1; break;  // binomial trials: 1, not the number of trials
        case ScaleKind::poissoncounts: result = 255; break;
        default: break;
    }
}

void pointbiserialcountpass(const PointBiserialPass& p) {
    p.control.show("Computing point-biserial correlation: counts and scores ...");
    p.control.mark(">");
    if (countpointbiserial(p.store, p.arrays, p.settings, p.pointbiserial.sums, p.tables, p.control))
        closepassbar(p.store.state(), p.settings.progresswidth, p.control);
}

bool countpointbiserial(ObservationStore& store, const ModelArrays& m, const Settings& settings,
                        PointBiserialSums& sums, const PassTables& t, PassControl& control) {
    StoreState& st = store.state();
    // This pass does not go through startpass, so it clears the mark count itself before the first
    // tick.
    st.passmarks = 0;

    const std::int32_t slots = m.elemslots;
    // One entry more than there are slots, so that element indexes starting at 1 can be used
    // directly.
    sums.size(static_cast<std::size_t>(std::max(slots, 0)) + 1);
    const std::vector<ElementStats>& stats = m.elemstats;
    const bool reversed = settings.reversedsum != 0;
    const std::int32_t np = t.npositions;
    const double barwidth = static_cast<double>(settings.progresswidth);
    // Marks per record; the 1 for an empty store avoids a division by zero. A width of 50 and 200
    // records give 0.25, so record 100 stands at 25 marks.
    const double perrecord = barwidth / static_cast<double>(st.obscount > 0 ? st.obscount : 1);
    // Lives outside the loop because scoremax leaves it untouched for a type it does not list; the
    // maximum set last then serves again.
    std::int16_t max = 0;

    for (std::int64_t n = 1; n <= st.obscount; ++n) {
        ObsValue record;
        if (!store.readvalue(n, record) || control.stopping()) return false;
        if (!within(t.instancemodel, record.model) || !within(t.instancescale, record.model)) {
            outofrange(control, "pbscounts", 2);
            return false;
        }
        const std::int32_t s = t.instancemodel[static_cast<std::size_t>(record.model)];
        const std::int32_t scale = t.instancescale[static_cast<std::size_t>(record.model)];
        // These indexes were just looked up through the model number, so they are checked in turn
        // before the tables behind them are read. An empty sign row table is allowed and means
        // that no position is a "-" position.
        if (!within(t.modelweight, s) || !within(t.modeltype, s) || !within(t.scaletop, scale) ||
            (!t.statementsignrow.empty() && !within(t.statementsignrow, s))) {
            outofrange(control, "pbscounts", 2);
            return false;
        }
        const std::int32_t signrow = t.statementsignrow.empty() ? 0 : t.statementsignrow[static_cast<std::size_t>(s)];
        const ScaleKind type = t.modeltype[static_cast<std::size_t>(s)];

        // A record without a positive weight adds nothing and its elements are not even unpacked,
        // but it still moves the progress bar below.
        if (record.weight > 0) {
            float w = record.weight * t.modelweight[static_cast<std::size_t>(s)];
            if (!store.readelements(n) || control.stopping()) return false;
            const std::vector<std::int32_t>& row = st.storedelements;
            if (np < 0 || row.size() <= static_cast<std::size_t>(np)) {
                outofrange(control, "pbscounts", 3);
                return false;
            }
            // Element weights multiply the observation's weight; a weight of
            // 1 changes nothing, so they apply whether or not any were given.
            for (std::int32_t i = 1; i <= np; ++i) {
                // The sign of a stored index is dropped here, and 0 means no element at this
                // position. Widening to 64 bits first keeps the absolute value defined for the
                // lowest 32-bit number.
                const std::int64_t k = std::llabs(row[static_cast<std::size_t>(i)]);
                if (k == 0) continue;
                if (k > slots || !within(stats, k)) {
                    outofrange(control, "pbscounts", 3);
                    return false;
                }
                const float weight = stats[static_cast<std::size_t>(k)].weight;
                if (weight != 1.0f) w *= weight;
            }
            // A separate loop, because all the observation's elements must get the same final
            // weight. Record weight 2, model weight 0.5 and one element weight 1.5 give 1.5; a
            // score of 3 then adds 1.5 to the count and 4.5 to the total.
            for (std::int32_t i = 1; i <= np; ++i) {
                const std::int64_t k = std::llabs(row[static_cast<std::size_t>(i)]);
                if (k == 0) continue;
                bool ok = true;
                const bool minus = minusposition(t, signrow, i, ok);
                if (!ok) {
                    outofrange(control, "pbscounts", 4);
                    return false;
                }
                std::int32_t score = record.datum;
                if (minus) {
                    // With Reversed= No a "-" position gives its element nothing.
                    if (!reversed) continue;
                    scoremax(type, t.scaletop[static_cast<std::size_t>(scale)], max);
                    // The score is turned round within the model's range: with a maximum of 4, a
                    // datum of 1 counts as 3.
                    score = max - record.datum;
                }
                const auto e = static_cast<std::size_t>(k);
                sums.count[e] += w;
                sums.scoretotal[e] += static_cast<double>(w) * static_cast<double>(score);
            }
        }
        st.progressdone = marksdue(static_cast<double>(n) * perrecord);
        passtick(st, control);
        if (control.stopping()) return false;
    }
    return true;
}

void pointbiserialcorrelationpass(const PointBiserialPass& p, std::string& outputline) {
    outputline = "Calculating point-biserial correlations";
    p.control.show(outputline);
    // Without a flagged facet there is nothing to pair, so the pass ends before the store is
    // started and ptcorr is not written.
    if (!flagpointbiserialfacets(p.arrays, p.pointbiserial.sums)) return;
    StoreState& st = p.store.state();
    startpass(st, p.settings.progresswidth, p.control);
    if (p.control.stopping() || p.control.failed()) return;
    if (!correlatepointbiserial(p.store, p.arrays, p.settings, p.pointbiserial, p.tables, p.control)) return;
    closepassbar(st, p.settings.progresswidth, p.control);
    if (!p.control.stopping()) finishpointbiserial(p.pointbiserial, p.arrays, p.settings);
}

bool flagpointbiserialfacets(ModelArrays& m, const PointBiserialSums& sums) {
    std::vector<std::int32_t>& facetflags = m.pointbiserialfacets;  // shared per-facet flags
    if (facetflags.size() < static_cast<std::size_t>(std::max<int>(m.nfacets, 0)) + 1)
        facetflags.resize(static_cast<std::size_t>(std::max<int>(m.nfacets, 0)) + 1, 0);
    bool selected = false;
    for (std::int32_t f = m.nfacets; f >= 1; --f) {
        int found = 0;
        if (within(m.facethigh, f) && within(m.facetlow, f) && m.facethigh[static_cast<std::size_t>(f)] >= 1) {
            const std::int32_t low = std::max(m.facetlow[static_cast<std::size_t>(f)], 1);
            const std::int32_t high = m.facethigh[static_cast<std::size_t>(f)];
            // The search stops at the second counted element, since two are enough to select the
            // facet. A facet with fewer gets 0, which keeps its elements out of the pairs on both
            // sides.
            for (std::int32_t k = low; k <= high && found < 2; ++k)
                if (within(sums.count, k) && sums.count[static_cast<std::size_t>(k)] != 0) ++found;
        }
        facetflags[static_cast<std::size_t>(f)] = found == 2 ? -1 : 0;
        if (found == 2) selected = true;
    }
    return selected;
}

bool correlatepointbiserial(ObservationStore& store, ModelArrays& m, const Settings& settings,
                            PointBiserial& pointbiserial, const PassTables& t, PassControl& control) {
    const StoreState& st = store.state();
    // A reference into the store's state, so it shows the new observation after each
    // nextobservation call without being fetched again.
    const Observation& o = st.current;
    pointbiserial.positionelements.assign(static_cast<std::size_t>(std::max<std::int32_t>(t.npositions, 0)) + 1, 0);
    std::int16_t max = 0;  // carried over: an unknown model type reuses the last maximum
    while (st.obscurrent < st.obscount) {
        nextobservation(store, m, t, control);
        if (control.stopping()) return false;
        if (o.obsstatus < 1) continue;
        scoremax(o.scaletype, o.topcategory, max);
        accumulatepointbiserial(pointbiserial, m, settings, t, control, o.obsweight, max, o.obsdatum, o.signrow);
    }
    return true;
}

void accumulatepointbiserial(PointBiserial& pointbiserial, const ModelArrays& m, const Settings& settings,
                             const PassTables& t, FailureSink& failures, float weight, std::int16_t max,
                             std::int16_t datum, std::int32_t signrow) {
    PointBiserialSums& sums = pointbiserial.sums;
    std::vector<std::int32_t>& positionelements = pointbiserial.positionelements;
    const std::int32_t np = t.npositions;
    // Checking the last position covers all the lower ones, so the loops below index these tables
    // by position without further tests.
    if (np < 0 || m.currentelements.size() <= static_cast<std::size_t>(np) || !within(t.activefacet, np)) {
        outofrange(failures, "pbsaccumulate", 1);
        return;
    }
    if (positionelements.size() <= static_cast<std::size_t>(np))
        positionelements.resize(static_cast<std::size_t>(np) + 1, 0);
    const bool include = settings.ptbiserial != PointCorrelation::exclude;
    const bool reversed = settings.reversedsum != 0;

    // 1. Elements of the selected facets; an element at two positions of the
    // observation takes part at neither.
    std::vector<std::int32_t> entry(static_cast<std::size_t>(np) + 1, 0);
    for (std::int32_t i = 1; i <= np; ++i) {
        const std::int16_t f = t.activefacet[static_cast<std::size_t>(i)];
        const std::int32_t e = m.currentelements[static_cast<std::size_t>(i)];
        if (!within(m.pointbiserialfacets, f)) {
            outofrange(failures, "pbsaccumulate", 1);
            return;
        }
        if (m.pointbiserialfacets[static_cast<std::size_t>(f)] == 0 || e <= 0) continue;
        entry[static_cast<std::size_t>(i)] = e;
        // Both entries are cleared: elements 4, 9, 4 become 0, 9, 0. Leaving the earlier 4 in
        // place would let it pair with 9.
        for (std::int32_t j = 1; j < i; ++j) {
            if (entry[static_cast<std::size_t>(j)] == e) {
                entry[static_cast<std::size_t>(j)] = 0;
                entry[static_cast<std::size_t>(i)] = 0;
                break;
            }
        }
    }
    // 2. Only elements the counting pass counted.
    for (std::int32_t i = 1; i <= np; ++i) {
        const std::int32_t e = entry[static_cast<std::size_t>(i)];
        if (e == 0) continue;
        if (!within(sums.count, e) || e > m.elemslots) {
            outofrange(failures, "pbsaccumulate", 2);
            return;
        }
        // Recorded before the count is tested, so an element that takes no part in the pairs is
        // still noted for its position.
        positionelements[static_cast<std::size_t>(i)] = e;
        if (!(sums.count[static_cast<std::size_t>(e)] > 0)) entry[static_cast<std::size_t>(i)] = 0;
    }
    // 3. Every pair of different elements of the observation.
    const double w = weight;
    // Both loops run over all positions, so a pair is met twice, once for each element as the
    // receiving side. With three elements, each one gains two pairs and its pair weight grows by
    // twice the observation's weight.
    for (std::int32_t i = np; i >= 1; --i) {
        const std::int32_t e = entry[static_cast<std::size_t>(i)];
        if (e <= 0) continue;
        bool ok = true;
        const bool minus = minusposition(t, signrow, i, ok);
        if (!ok) {
            outofrange(failures, "pbsaccumulate", 3);
            return;
        }
        // Only the receiving side is skipped; the element can still serve as a partner in the
        // inner loop.
        if (minus && !reversed) continue;
        const std::int32_t xi = minus ? max - datum : datum;
        const double x = xi;
        const auto ke = static_cast<std::size_t>(e);
        for (std::int32_t j = np; j >= 1; --j) {
            const std::int32_t partner = entry[static_cast<std::size_t>(j)];
            if (partner <= 0 || partner == e) continue;
            const auto km = static_cast<std::size_t>(partner);
            // The -1 stands for "no average". It remains when the partner has no weight left
            // besides this observation, and the test below then drops the pair before any sum
            // changes.
            float y = -1.0f;
            if (!include) {
                // The partner's average without the current observation.
                const float rest = sums.count[km] - weight;
                if (rest > 0) y = static_cast<float>((sums.scoretotal[km] - x * w) / static_cast<double>(rest));
            } else if (sums.count[km] != 0) {
                y = static_cast<float>(sums.scoretotal[km] / static_cast<double>(sums.count[km]));
            }
            if (!(y >= 0)) continue;
            const double yd = y;
            notevalue(sums.xstate[ke], sums.firstx[ke], static_cast<float>(xi));
            notevalue(sums.ystate[ke], sums.firsty[ke], y);
            sums.pairweight[ke] += weight;
            // The arithmetic is done in double, but these sums are rounded to single at every
            // addition, while syy and sxy stay double. The widths match the parameters of
            // pointbiserialcorrelation, and changing them changes the results.
            sums.sx[ke] = static_cast<float>(sums.sx[ke] + x * w);
            sums.sxx[ke] = static_cast<float>(sums.sxx[ke] + x * x * w);
            sums.sy[ke] = static_cast<float>(sums.sy[ke] + yd * w);
            sums.syy[ke] += yd * yd * w;
            sums.sxy[ke] += x * yd * w;
        }
    }
}

// Computes r from raw sums. For x 0, 1, 2 with y 1, 3, 2 at weight 1, the sums are w 3, sx 3, sxx
// 5, sy 6, syy 14 and sxy 7; both variance terms are 6, the root is 6, and (21 - 18) / 6 gives
// 0.5.
float pointbiserialcorrelation(float w, float sx, float sxx, float sy, double syy, double sxy, float minpositive) {
    const double wd = w;
    const double vy = wd * syy - static_cast<double>(sy) * sy;
    const double vx = wd * sxx - static_cast<double>(sx) * sx;
    const double product = vy * vx;
    const auto v = static_cast<float>(product);
    // Written as a negated comparison so that a NaN product also ends in 0.
    if (!(v > minpositive)) return 0.0f;
    // A product beyond single range keeps its double value for the root.
    const double root = std::isfinite(v) ? std::sqrt(static_cast<double>(v)) : std::sqrt(product);
    const double r = (wd * sxy - static_cast<double>(sy) * sx) / root;
    if (!std::isfinite(r)) return 0.0f;
    if (r > 1) return 1.0f;
    if (r < -1) return -1.0f;
    return static_cast<float>(r);
}

void finishpointbiserial(PointBiserial& pointbiserial, ModelArrays& m, const Settings& settings) {
    std::vector<ElementStats>& stats = m.elemstats;
    PointBiserialSums& sums = pointbiserial.sums;
    for (std::int64_t k = m.elemslots; k >= 1; --k) {
        if (!within(stats, k)) continue;
        const auto i = static_cast<std::size_t>(k);
        float r = 0.0f;
        // An element whose x or y state has not reached 2 keeps the correlation 0. Only pairweight
        // is range-checked, so the sum tables must all have the same length.
        if (within(sums.pairweight, k) && sums.xstate[i] == 2 && sums.ystate[i] == 2)
            r = pointbiserialcorrelation(sums.pairweight[i], sums.sx[i], sums.sxx[i], sums.sy[i], sums.syy[i],
                                         sums.sxy[i], settings.minexp);
        stats[i].ptcorr = r;
    }
    // Must come last: after this, another correlation pass needs a new counting pass first.
    sums.release();
}

}  // namespace kelvor
