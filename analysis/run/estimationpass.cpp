#include "analysis/run/estimationpass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "analysis/core/modelkernel.h"
#include "analysis/data/chunkpass.h"
#include "analysis/data/obspass.h"
#include "analysis/data/obsstore.h"
#include "analysis/data/subsets.h"
#include "analysis/kernel/catprobs.h"
#include "analysis/kernel/ratingprobs.h"
#include "analysis/kernel/ratingvector.h"
#include "analysis/run/passparts.h"
#include "analysis/run/usableelements.h"
#include "analysis/state/estimationstate.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/settings.h"
#include "common/tablecells.h"

namespace kelvor {

namespace {

// The three sums per element of a pass: se (variance or squared PROX
// residual), the expected score sum, and the third (JMLE: the expected score
// at the shifted measure; PROX: the weight).
constexpr int kSe = 0, kExpectedSum = 1, kThird = 2;

// Entry i of a view; 0 outside it.
float entry(std::span<const float> v, std::int64_t i) {
    return i >= 0 && static_cast<std::uint64_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : 0.0f;
}

// Row s of a category table when it holds categories 0..top; null otherwise.
template <typename Row>
double* categoryrow(std::vector<Row>& table, std::int32_t s, int top) {
    if (s < 0 || static_cast<std::size_t>(s) >= table.size()) return nullptr;
    Row& row = table[static_cast<std::size_t>(s)];
    return top >= 0 && static_cast<std::size_t>(top) < row.size() ? row.data() : nullptr;
}

// The log-numerator terms t(k) of the discrimination of a binomial-trials or
// Poisson scale, and their first two moments over the probabilities.
struct PsiMoments {
    float s1 = 0, s2 = 0;
};
PsiMoments discriminationmoments(std::span<const float> p, ScaleKind type, std::int16_t top, int last) {
    PsiMoments r;
    float t = 0;
    if (type == ScaleKind::binomialtrials) {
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

// What the per-observation sums read besides the observation: the run's
// values, taken once per pass.
struct PassConstants {
    float hardware = 0;
    float shiftdelta = 0;
    double shift = 0, shiftfactor = 1;  // shiftdelta in double, and e^-shiftdelta
    bool secant = false;                // Newton= 0: the expected score at the shifted measure too
    bool reversedsum = false;
    std::vector<ScaleRow> rows;               // per scale
    std::vector<std::int16_t> discriminated;  // per scale: the discrimination is estimated
    std::vector<RatingRow> ratings;           // per scale: its rating-scale row, unpacked once
    // Per scale, for the vector route's test: the power route's bound, -1
    // where the row cannot take the route at all, and the row's top.
    std::vector<double> vectorbound;
    std::vector<std::int16_t> vectorlast;
};

PassConstants passconstants(const PassParts& p, std::size_t probs) {
    const ModelArrays& m = p.arrays;
    PassConstants c;
    c.hardware = p.settings.hardware;
    c.shiftdelta = p.settings.shiftdelta;
    c.shift = static_cast<double>(c.shiftdelta);
    c.shiftfactor = std::exp(-c.shift);
    c.secant = p.estim.newtonstep == 0.0f;
    c.reversedsum = p.settings.reversedsum != 0;
    const std::size_t scales = std::max(m.scaletop.size(), std::max(m.scaleparam.size(), m.catstatus.size()));
    c.rows.reserve(scales);
    for (std::size_t s = 0; s < scales; ++s) {
        c.rows.push_back(scalerow(m, static_cast<std::int32_t>(s)));
        c.discriminated.push_back(cell(m.catstatus, static_cast<std::int64_t>(s), 0) != -1);
        c.ratings.push_back(ratingrow(c.rows.back(), ScaleKind::ratingscale,
                                      cell(m.scaletop, static_cast<std::int64_t>(s), std::int16_t{0}), c.hardware,
                                      probs));
        const RatingRow& rating = c.ratings.back();
        const bool usable = rating.usable && probs > static_cast<std::size_t>(rating.last);
        c.vectorbound.push_back(usable ? rating.powerbound : -1.0);
        c.vectorlast.push_back(static_cast<std::int16_t>(rating.last));
    }
    return c;
}

ScaleRow rowof(const PassConstants& c, std::int32_t scale) {
    return scale >= 0 && static_cast<std::size_t>(scale) < c.rows.size() ? c.rows[static_cast<std::size_t>(scale)]
                                                                         : ScaleRow{};
}

// The sums of the PROX pass (without the recount) of one observation; the
// sink takes them as the sequential pass or a chunk of the parallel one.
template <typename Sink>
void proxsums(const Observation& o, const ObservationElements& elements, std::span<const float> measures, Sink& sink) {
    if (o.scaletype >= ScaleKind::poissoncounts) {
        sink.switchtojmle();  // PROX is not used for Poisson counts
        return;
    }
    const float w = o.obsweight;
    for (const ObservationElement& x : elements) {
        const float r = (o.obsmeasure - entry(measures, x.position)) * w;
        sink.add3(x.slot, r * r, r, w);  // third: laststep, the PROX weight sum
    }
}

// The JMLE sums of one observation added to its elements: the three sums of
// an element together, each as one single-precision product added on.
template <typename Sink>
inline void elementsums(const PassConstants& c, const ObservationElements& elements, float w, float variance,
                        float expected, float shifted, std::int16_t top, Sink& sink) {
    const float vw = variance * w;
    for (const ObservationElement& x : elements) {
        if (!x.reversed) {
            sink.add3(x.slot, vw, expected * w, shifted * w);
        } else if (c.reversedsum) {
            sink.add3(x.slot, vw, (static_cast<float>(top) - expected) * w, (static_cast<float>(top) - shifted) * w);
        } else {
            sink.add(x.slot, kSe, vw);
        }
    }
}

// jmlesums for an observation on a rating scale of top category above 1,
// with its row unpacked: the same operations in the same order.
template <typename Sink>
inline void ratingsums(const PassConstants& c, const RatingRow& rating, Observation& o,
                       const ObservationElements& elements, float* p, float* q, Sink& sink) {
    const float w = o.obsweight;
    float shifted = 0;
    float expected = 0;
    const float b = o.obsmeasure;
    if (powerroute(rating, b) && (!c.secant || std::fabs(static_cast<double>(b) - c.shift) <= rating.powerbound)) {
        expected = ratingpowers(rating, std::exp(static_cast<double>(b)), p, c.shiftfactor, shifted);
        if (!c.secant) shifted = 0;
    } else if (!c.secant) {
        expected = ratingprobs(rating, o.obsmeasure, p);
    } else if (q != nullptr) {
        expected = ratingprobspair(rating, o.obsmeasure, p, o.obsmeasure - c.shiftdelta, q, shifted);
    } else {
        shifted = ratingprobs(rating, o.obsmeasure - c.shiftdelta, p);
        expected = ratingprobs(rating, o.obsmeasure, p);
    }
    o.expectedscore = expected;
    const std::int16_t top = o.topcategory;
    if (o.obsstatus == 1) {
        if (double* row = sink.catexprow(o.curscale, top)) {
            for (int k = top; k >= 0; --k) row[k] += w * p[k];
        } else {
            for (int k = top; k >= 0; --k) sink.catexp(o.curscale, k, w * p[k]);
        }
    }
    float variance = 0;
    for (int k = 1; k <= top; ++k) variance += static_cast<float>(k * k) * p[k];
    variance -= expected * expected;
    if (variance < 0) variance = 0;
    elementsums(c, elements, w, variance, expected, shifted, top, sink);
}

// Expected scores, variances and category counts of one observation.
// `shiftprobs`, when given, is scratch as long as p for the probabilities at
// the shifted measure, so that both evaluations can run side by side.
template <typename Sink>
void jmlesums(const PassConstants& c, Observation& o, const ObservationElements& elements, std::span<float> p,
              Sink& sink, float* shiftprobs = nullptr) {
    const float w = o.obsweight;
    sink.range(o.obsmeasure);
    if (o.scaletype == ScaleKind::ratingscale && o.curscale >= 0 &&
        static_cast<std::size_t>(o.curscale) < c.ratings.size()) {
        const RatingRow& rating = c.ratings[static_cast<std::size_t>(o.curscale)];
        if (rating.usable && rating.last == o.topcategory && p.size() > static_cast<std::size_t>(rating.last)) {
            ratingsums(c, rating, o, elements, p.data(), shiftprobs, sink);
            return;
        }
    }
    const ScaleRow row = rowof(c, o.curscale);
    float shifted = 0;
    if (c.secant) shifted = catprobs(row, o.scaletype, o.topcategory, o.obsmeasure - c.shiftdelta, c.hardware, p);
    currentprobs(o, row, c.hardware, p);
    const float expected = o.expectedscore;
    const std::int16_t top = o.topcategory;
    const int last = p.size() >= 2 ? catprobslast(o.scaletype, top, p.size() - 1) : 0;

    if (top > 1 && o.obsstatus == 1) {
        if (o.scaletype == ScaleKind::ratingscale) {
            for (int k = top; k >= 0; --k) sink.catexp(o.curscale, k, w * entry(p, k));
        } else if (o.curscale < 0 || static_cast<std::size_t>(o.curscale) >= c.discriminated.size() ||
                   c.discriminated[static_cast<std::size_t>(o.curscale)] != 0) {
            const PsiMoments psi = discriminationmoments(p, o.scaletype, top, last);
            sink.catexp(o.curscale, 0, psi.s1 * w);
            sink.catvar(o.curscale, 1, (psi.s2 - psi.s1 * psi.s1) * w);
        }
    }

    float variance = 0;
    if (top > 1) {
        const int n = o.scaletype == ScaleKind::ratingscale || o.scaletype == ScaleKind::binomialtrials
                          ? std::min<int>(top, last)
                          : last;
        for (int k = 1; k <= n; ++k) variance += static_cast<float>(k * k) * entry(p, k);
        variance -= expected * expected;
    } else {
        variance = expected - expected * expected;
    }
    if (variance < 0) variance = 0;

    elementsums(c, elements, w, variance, expected, shifted, top, sink);
}

// The sums straight into the run's tables, one observation after another:
// the pass that also recounts or joins subsets.
struct DirectSink {
    ModelArrays& m;
    EstimationState& est;
    bool prox;
    void switchtojmle() { est.switchtojmle = true; }
    void range(float b) {
        if (est.measurelow > est.measurehigh) {
            est.measurelow = est.measurehigh = b;
        } else {
            est.measurelow = std::min(est.measurelow, b);
            est.measurehigh = std::max(est.measurehigh, b);
        }
    }
    void catexp(std::int32_t s, int k, float v) {
        if (double* c = cellat(m.catexpcount, s, k)) *c += v;
    }
    void catvar(std::int32_t s, int k, float v) {
        if (double* c = cellat(m.catcumvar, s, k)) *c += v;
    }
    double* catexprow(std::int32_t s, int top) { return categoryrow(m.catexpcount, s, top); }
    void add3(std::int32_t slot, float se, float expectedsum, float third) {
        add(slot, kSe, se);
        add(slot, kExpectedSum, expectedsum);
        add(slot, kThird, third);
    }
    void add(std::int32_t slot, int which, float v) {
        ElementStats& s = m.elemstats[static_cast<std::size_t>(slot)];
        if (which == kSe) {
            s.information += v;
        } else if (which == kExpectedSum) {
            s.expectedsum += v;
        } else if (prox) {
            s.laststep += v;
        } else if (DiscSums* d = cellat(est.discsums, slot)) {
            d->shiftedsum += v;
        }
    }
};

// Recount and PROX sums of one observation.
void proxobservation(const PassParts& p, const PassTables& t) {
    EstimationState& est = p.estim;
    ModelArrays& m = p.arrays;
    const Observation& o = p.store.state().current;
    const float w = o.obsweight;
    if (est.recount != 0) {
        float maxw = 0, obsw = 0;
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
        for (const ObservationElement& x : usableelements(m, t, o)) {
            ElementStats& s = m.elemstats[static_cast<std::size_t>(x.slot)];
            if (!x.reversed) {
                elemaccumulate(s, o.obsdatum, w, maxw, obsw, false);
            } else if (p.settings.reversedsum != 0) {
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

// What one chunk leaves for the merge.
struct ChunkSums {
    ChunkStatus status;
    std::vector<ElementPartials<3>::Entry> elements;
    std::vector<LineVector<double>> catexp, catvar;  // shaped as the run's tables
    float measurelow = 1, measurehigh = 0;
    bool switchtojmle = false;
};

// A JMLE chunk laid out for the vector route: the records it takes (the
// rating-scale observations within the power route's bound) one array per
// value, so that their probabilities are evaluated several at a time.
struct VectorChunk {
    // Per record of the chunk: its place in the arrays below, or one of these.
    static constexpr std::int32_t kSkipped = -1, kScalar = -2;
    std::vector<std::int32_t> place;
    // Per record taken.
    std::vector<float> measure, weight;
    std::vector<std::int32_t> scale;
    std::vector<std::int16_t> top, status;
    // Their element slots position by position (npositions down to 1, the
    // order a record's elements are summed in): column c of record taken j
    // at c * slotroom + j, 0 where the record has no element there.
    std::vector<std::int32_t> slots;
    std::size_t slotroom = 0;
    std::size_t columns = 0;
    // The vector route's input and results, vectorroom(taken) entries each
    // (probabilities: rows of categories 0..rows-1).
    std::vector<double> measures;
    std::vector<float> expected, shifted, variance, probs;
    std::size_t stride = 0;
    // When the chunk holds several scales: its records taken grouped by
    // scale, each group in record order (`order`), group g from
    // groupfirst[g] to groupfirst[g + 1], of scale groupscale[g].
    bool onescale = true;
    std::vector<std::int32_t> order, groupfirst, groupscale, counts;
    // One group's batch.
    std::vector<double> batchmeasures;
    std::vector<float> batchexpected, batchshifted, batchvariance, batchprobs;
    // What a record taken adds to each of its elements' three sums.
    std::vector<float> seterm, expectedterm, thirdterm;
    // The chunk's records as evaluated.
    RecordColumns records;

    // Room for `records` records of `positions` positions, none taken yet.
    void layout(std::size_t records, std::int32_t positions) {
        place.resize(records);
        measure.resize(records);
        weight.resize(records);
        scale.resize(records);
        top.resize(records);
        status.resize(records);
        columns = static_cast<std::size_t>(std::max(positions, 0));
        slotroom = records;
        slots.resize(columns * records);
    }
    // `n` records taken: the per-record arrays cut to them.
    void keep(std::size_t n) {
        measure.resize(n);
        weight.resize(n);
        scale.resize(n);
        top.resize(n);
        status.resize(n);
    }
    std::size_t taken() const { return measure.size(); }
    std::int32_t slot(std::size_t column, std::size_t j) const { return slots[column * slotroom + j]; }
};

// One worker's scratch of the parallel pass, on cache lines of its own: its
// observation, probabilities and sums are written for every record. A
// chunk's sums are built here and handed to the chunk's window place when
// the chunk is done.
struct alignas(64) Worker {
    ChunkObservations chunk;
    std::int64_t kept = -1;  // the kept chunk traded in (or to be kept), -1 none
    bool columns = false;    // its evaluated records are to go back to the keep
    Observation o;
    LineVector<float> catprob, shiftprob;
    ElementPartials<3> elements;
    ChunkSums sums;
    VectorChunk vec;
};

void zeroed(std::vector<LineVector<double>>& to, const std::vector<std::vector<double>>& shape) {
    to.resize(shape.size());
    for (std::size_t s = 0; s < shape.size(); ++s) to[s].assign(shape[s].size(), 0.0);
}

struct ChunkSink {
    Worker& w;
    ChunkSums& c;
    void switchtojmle() { c.switchtojmle = true; }
    void range(float b) {
        if (c.measurelow > c.measurehigh) {
            c.measurelow = c.measurehigh = b;
        } else {
            c.measurelow = std::min(c.measurelow, b);
            c.measurehigh = std::max(c.measurehigh, b);
        }
    }
    static void addto(std::vector<LineVector<double>>& table, std::int32_t s, int k, float v) {
        if (s < 0 || static_cast<std::size_t>(s) >= table.size()) return;
        LineVector<double>& row = table[static_cast<std::size_t>(s)];
        if (k >= 0 && static_cast<std::size_t>(k) < row.size()) row[static_cast<std::size_t>(k)] += v;
    }
    void catexp(std::int32_t s, int k, float v) { addto(c.catexp, s, k, v); }
    void catvar(std::int32_t s, int k, float v) { addto(c.catvar, s, k, v); }
    double* catexprow(std::int32_t s, int top) { return categoryrow(c.catexp, s, top); }
    void add3(std::int32_t slot, float se, float expectedsum, float third) {
        ElementPartials<3>::Sums& x = w.elements.at(slot);
        x[kSe] += se;
        x[kExpectedSum] += expectedsum;
        x[kThird] += third;
    }
    void add(std::int32_t slot, int which, float v) { w.elements.at(slot)[static_cast<std::size_t>(which)] += v; }
};

// What the evaluation of record `record` means for its chunk: the first
// weight warning kept; false at a mismatch, where the chunk ends.
bool noted(Evaluation e, const Observation& o, std::int64_t record, ChunkStatus& status) {
    if (e == Evaluation::mismatch) {
        status.mismatch = true;
        return false;
    }
    if (e == Evaluation::weightignored && status.weightrecord == 0) {
        status.weightrecord = record;
        status.weight = o.obsweight;
    }
    return true;
}

// Whether the record just evaluated into `o` goes the vector route: a rating
// scale unpacked for the pass, its measure (and the shifted one) within the
// power route's bound. The same test ratingsums makes.
// (A row that cannot take the route has bound -1, which no measure is within.)
bool vectorrow(const PassConstants& c, ScaleKind type, std::int32_t scale, std::int16_t top, float b) {
    if (type != ScaleKind::ratingscale || scale < 0 || static_cast<std::size_t>(scale) >= c.vectorbound.size())
        return false;
    const auto s = static_cast<std::size_t>(scale);
    if (c.vectorlast[s] != top) return false;
    const double bound = c.vectorbound[s];
    const double x = static_cast<double>(b);
    return std::fabs(x) <= bound && (!c.secant || std::fabs(x - c.shift) <= bound);
}

// The records taken grouped by scale (a counting sort: each group keeps
// record order), unless they all share one.
void groupscales(std::size_t scales, VectorChunk& v) {
    const std::size_t n = v.taken();
    v.onescale = std::all_of(v.scale.begin(), v.scale.end(), [&](std::int32_t s) { return s == v.scale[0]; });
    if (v.onescale) return;
    v.counts.assign(scales + 1, 0);
    for (std::int32_t s : v.scale) v.counts[static_cast<std::size_t>(s) + 1] += 1;
    v.groupfirst.clear();
    v.groupscale.clear();
    for (std::size_t s = 0; s < scales; ++s) {
        if (v.counts[s + 1] > 0) {
            v.groupfirst.push_back(v.counts[s]);
            v.groupscale.push_back(static_cast<std::int32_t>(s));
        }
        v.counts[s + 1] += v.counts[s];  // now the first place of scale s + 1
    }
    v.groupfirst.push_back(static_cast<std::int32_t>(n));
    v.order.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        v.order[static_cast<std::size_t>(v.counts[static_cast<std::size_t>(v.scale[i])]++)] =
            static_cast<std::int32_t>(i);
}

// The probabilities of every record taken, scale by scale, through the vector route.
void vectorprobabilities(const PassConstants& c, VectorChunk& v) {
    const std::size_t n = v.taken();
    const std::size_t room = vectorroom(n);
    int rows = 1;
    for (std::int16_t t : v.top) rows = std::max(rows, static_cast<int>(t) + 1);
    v.stride = room;
    v.measures.assign(room, 0.0);
    for (std::size_t i = 0; i < n; ++i) v.measures[i] = static_cast<double>(v.measure[i]);
    v.expected.resize(room);
    v.shifted.resize(room);
    v.variance.resize(room);
    v.probs.resize(room * static_cast<std::size_t>(rows));
    if (n == 0) return;
    groupscales(c.ratings.size(), v);
    if (v.onescale) {
        vectorpowers(c.ratings[static_cast<std::size_t>(v.scale[0])], c.shiftfactor,
                     PowerBatch{v.measures.data(), n, v.expected.data(), v.shifted.data(), v.variance.data(),
                                v.probs.data(), v.stride});
        return;
    }
    // Each scale's records gathered, evaluated and put back.
    for (std::size_t g = 0; g + 1 < v.groupfirst.size(); ++g) {
        const std::int32_t* members = v.order.data() + v.groupfirst[g];
        const auto m = static_cast<std::size_t>(v.groupfirst[g + 1] - v.groupfirst[g]);
        const std::size_t mroom = vectorroom(m);
        const RatingRow& rating = c.ratings[static_cast<std::size_t>(v.groupscale[g])];
        const auto last = static_cast<std::size_t>(rating.last);
        v.batchmeasures.assign(mroom, 0.0);
        for (std::size_t j = 0; j < m; ++j) v.batchmeasures[j] = v.measures[static_cast<std::size_t>(members[j])];
        v.batchexpected.resize(mroom);
        v.batchshifted.resize(mroom);
        v.batchvariance.resize(mroom);
        v.batchprobs.resize(mroom * (last + 1));
        vectorpowers(rating, c.shiftfactor,
                     PowerBatch{v.batchmeasures.data(), m, v.batchexpected.data(), v.batchshifted.data(),
                                v.batchvariance.data(), v.batchprobs.data(), mroom});
        for (std::size_t j = 0; j < m; ++j) {
            const auto to = static_cast<std::size_t>(members[j]);
            v.expected[to] = v.batchexpected[j];
            v.shifted[to] = v.batchshifted[j];
            v.variance[to] = v.batchvariance[j];
            for (std::size_t k = 0; k <= last; ++k) v.probs[k * v.stride + to] = v.batchprobs[k * mroom + j];
        }
    }
}

// The category expectations of `count` records taken, all of one scale
// (their places in `members`, or 0..count-1 without), added to `row` record
// after record as ratingsums adds them (status 1 only): with the top
// category fixed the row's running sums stay in registers.
template <int Top>
void categorysums(const VectorChunk& v, const std::int32_t* members, std::size_t count, double* row) {
    std::array<double, Top + 1> sum;
    for (int k = 0; k <= Top; ++k) sum[static_cast<std::size_t>(k)] = row[k];
    const float* p = v.probs.data();
    const std::size_t stride = v.stride;
    for (std::size_t j = 0; j < count; ++j) {
        const std::size_t i = members != nullptr ? static_cast<std::size_t>(members[j]) : j;
        if (v.status[i] != 1) continue;
        const float w = v.weight[i];
#pragma GCC unroll 16
        for (int k = Top; k >= 0; --k)
            sum[static_cast<std::size_t>(k)] += w * p[static_cast<std::size_t>(k) * stride + i];
    }
    for (int k = 0; k <= Top; ++k) row[k] = sum[static_cast<std::size_t>(k)];
}

// The category expectations of every record taken, scale by scale (after
// vectorprobabilities); only where no record of the chunk went the scalar
// route, whose sums would fall between.
template <typename Sink>
void vectorcategorysums(const VectorChunk& v, Sink& sink) {
    if (v.taken() == 0) return;
    const std::size_t groups = v.onescale ? 1 : v.groupfirst.size() - 1;
    for (std::size_t g = 0; g < groups; ++g) {
        const std::int32_t* members = v.onescale ? nullptr : v.order.data() + v.groupfirst[g];
        const std::size_t count =
            v.onescale ? v.taken() : static_cast<std::size_t>(v.groupfirst[g + 1] - v.groupfirst[g]);
        const std::size_t first = members != nullptr ? static_cast<std::size_t>(members[0]) : 0;
        const std::int32_t s = v.scale[first];
        const std::int16_t top = v.top[first];
        double* row = sink.catexprow(s, top);
        switch (row != nullptr ? top : 0) {
            case 2: categorysums<2>(v, members, count, row); continue;
            case 3: categorysums<3>(v, members, count, row); continue;
            case 4: categorysums<4>(v, members, count, row); continue;
            case 5: categorysums<5>(v, members, count, row); continue;
            case 6: categorysums<6>(v, members, count, row); continue;
            case 7: categorysums<7>(v, members, count, row); continue;
            case 8: categorysums<8>(v, members, count, row); continue;
            default: break;
        }
        for (std::size_t j = 0; j < count; ++j) {
            const std::size_t i = members != nullptr ? static_cast<std::size_t>(members[j]) : j;
            if (v.status[i] != 1) continue;
            for (int k = top; k >= 0; --k)
                sink.catexp(s, k, v.weight[i] * v.probs[static_cast<std::size_t>(k) * v.stride + i]);
        }
    }
}

// The sums of record `i` taken by the vector route, as ratingsums adds them
// (the category expectations only with `categories`).
template <typename Sink>
inline void vectorsums(const PassConstants& c, const VectorChunk& v, std::size_t i, bool categories, Sink& sink) {
    const float w = v.weight[i];
    const float expected = v.expected[i];
    const float shifted = c.secant ? v.shifted[i] : 0.0f;
    const std::int16_t top = v.top[i];
    sink.range(v.measure[i]);
    const float* p = v.probs.data() + i;
    const std::size_t stride = v.stride;
    if (categories && v.status[i] == 1) {
        if (double* row = sink.catexprow(v.scale[i], top)) {
            for (int k = top; k >= 0; --k) row[k] += w * p[static_cast<std::size_t>(k) * stride];
        } else {
            for (int k = top; k >= 0; --k) sink.catexp(v.scale[i], k, w * p[static_cast<std::size_t>(k) * stride]);
        }
    }
    const float vw = v.variance[i] * w;
    for (std::size_t column = 0; column < v.columns; ++column) {
        if (const std::int32_t slot = v.slot(column, i)) sink.add3(slot, vw, expected * w, shifted * w);
    }
}

// The element sums of a chunk whose records all went the vector route, as
// vectorsums adds them, but position by position: where no element stands
// at two positions, every sum of an element still takes its records in
// record order; a run of records of one element is added in registers.
void columnsums(const PassConstants& c, VectorChunk& v, ElementPartials<3>& partials) {
    const std::size_t n = v.taken();
    v.seterm.resize(n);
    v.expectedterm.resize(n);
    v.thirdterm.resize(n);
    for (std::size_t j = 0; j < n; ++j) {
        const float w = v.weight[j];
        v.seterm[j] = v.variance[j] * w;
        v.expectedterm[j] = v.expected[j] * w;
        v.thirdterm[j] = (c.secant ? v.shifted[j] : 0.0f) * w;
    }
    const float* se = v.seterm.data();
    const float* ex = v.expectedterm.data();
    const float* th = v.thirdterm.data();
    for (std::size_t column = 0; column < v.columns; ++column) {
        const std::int32_t* slot = v.slots.data() + column * v.slotroom;
        for (std::size_t j = 0; j < n;) {
            const std::int32_t s = slot[j];
            if (s == 0) {
                ++j;
                continue;
            }
            ElementPartials<3>::Sums& x = partials.at(s);
            double a = x[kSe], b = x[kExpectedSum], d = x[kThird];
            do {
                a += se[j];
                b += ex[j];
                d += th[j];
                ++j;
            } while (j < n && slot[j] == s);
            x[kSe] = a;
            x[kExpectedSum] = b;
            x[kThird] = d;
        }
    }
}

}  // namespace

// Unpacked records kept at most, in bytes: a store of about a million
// records is read from its files once an estimation, a larger one only in
// part, so that the memory stays bounded whatever the number of records.
constexpr std::size_t kKeptBytes = std::size_t{48} << 20;

// The store's first chunks as unpacked by the first pass that reads them,
// for every later pass of the estimation (the store is read-only from its
// first pass on): chunk c is kept in `chunks[c]` once `filled[c]`.
struct KeptChunks {
    std::vector<KeptChunk> chunks;
    std::vector<char> filled;
    // Per chunk kept, its records as the vector route evaluated them
    // (`evaluated[c]`), while the tables keep the rules of `rules` and the
    // category maps `catmaps`: a later pass takes only the measures afresh.
    std::vector<RecordColumns> columns;
    std::vector<char> evaluated;
    PackedTables rules;
    std::vector<std::vector<std::int16_t>> catmaps;
    std::int64_t records = -1;
    std::int32_t elementlength = 0;
    std::size_t stride = 0;
    std::string valuepath, elementpath;

    // Starts a pass over `r`: what was kept from another store is dropped.
    void start(const StoreReadout& r) {
        const std::size_t width = r.packing.empty() ? 1 : r.packing.size();
        if (r.records == records && r.elementlength == elementlength && width == stride && r.valuepath == valuepath &&
            r.elementpath == elementpath)
            return;
        records = r.records;
        elementlength = r.elementlength;
        stride = width;
        valuepath = r.valuepath;
        elementpath = r.elementpath;
        // A record: its value, element indexes and evaluated columns.
        constexpr std::size_t columnbytes = 3 * sizeof(float) + 3 * sizeof(std::int16_t);
        const std::size_t chunkbytes =
            static_cast<std::size_t>(kChunkRecords) * (sizeof(ObsValue) + sizeof(std::int32_t) * width + columnbytes);
        const auto all =
            static_cast<std::size_t>((std::max<std::int64_t>(records, 0) + kChunkRecords - 1) / kChunkRecords);
        const std::size_t n = std::min(all, kKeptBytes / chunkbytes);
        chunks = std::vector<KeptChunk>(n);
        filled.assign(n, 0);
        columns = std::vector<RecordColumns>(n);
        evaluated.assign(n, 0);
    }
    // A pass through `packed`: the evaluated records kept are dropped when
    // any rule but the measures changed since they were evaluated.
    void userules(const PackedTables& packed, const PassTables& t) {
        bool same = rules.samerules(packed) && catmaps.size() == t.catmap.size();
        for (std::size_t s = 0; same && s < catmaps.size(); ++s) same = catmaps[s] == t.catmap[s];
        if (same) return;
        rules = packed;
        catmaps.assign(t.catmap.begin(), t.catmap.end());
        std::fill(evaluated.begin(), evaluated.end(), 0);
    }
    bool keeps(std::int64_t chunk) const { return chunk >= 0 && static_cast<std::size_t>(chunk) < chunks.size(); }
};

struct PassKeep::Parts {
    std::vector<Worker> workers;
    std::vector<ChunkSums> places;
    // Pass totals of the single-precision sums, kept in double until the end.
    std::vector<ElementPartials<3>::Sums> totals;
    PackedTables packed;
    KeptChunks kept;
};

PassKeep::PassKeep() : parts(std::make_unique<Parts>()) {}
PassKeep::~PassKeep() = default;

namespace {

// Every element in one position's column only (no facet at two positions):
// the element sums of a chunk can go column by column.
bool onecolumneach(const PassTables& t) {
    for (std::int32_t p = 1; p <= t.npositions; ++p)
        for (std::int32_t q = 1; q < p; ++q)
            if (t.activefacet[static_cast<std::size_t>(p)] == t.activefacet[static_cast<std::size_t>(q)]) return false;
    return true;
}

// One pass on every thread: where each chunk's records come from, how they
// are summed, and where the sums go.
struct ParallelPass {
    const PassParts& p;
    PassKeep::Parts& keep;
    StoreReadout& readout;
    const PassTables& t;
    const PassConstants& c;
    bool prox;
    bool packed;
    // The JMLE pass through packed tables goes the vector route where the
    // processor has it: each chunk evaluated record by record, then the
    // probabilities of the rating-scale records several at a time, then
    // every record's sums in record order.
    bool vectorised;
    bool bycolumn;

    // A chunk's records: the kept ones traded in, else read (and kept after
    // the work where there is room).
    bool takechunk(Worker& w, const PassChunk& chunk, ReadFailure& failure) {
        KeptChunks& kept = keep.kept;
        w.kept = kept.keeps(chunk.index) ? chunk.index : -1;
        if (w.kept >= 0 && kept.filled[static_cast<std::size_t>(w.kept)] != 0) {
            // Out of the keep until handed back: a chunk whose work never
            // ends (the pass ended by a failure) is read again.
            kept.filled[static_cast<std::size_t>(w.kept)] = 0;
            w.chunk.trade(kept.chunks[static_cast<std::size_t>(w.kept)]);
            return true;
        }
        if (w.chunk.read(readout, chunk, failure)) return true;
        w.kept = -1;
        return false;
    }
    void givechunk(Worker& w) {
        if (w.kept < 0) return;
        KeptChunks& kept = keep.kept;
        const auto k = static_cast<std::size_t>(w.kept);
        w.chunk.trade(kept.chunks[k]);
        kept.filled[k] = 1;
        if (w.columns) {
            std::swap(w.vec.records, kept.columns[k]);
            kept.evaluated[k] = 1;
            w.columns = false;
        }
        w.kept = -1;
    }

    // The chunk's records evaluated for the vector route (or, evaluated by
    // an earlier pass under the same rules, taken back with `remeasured`:
    // only the measures are then taken afresh); the records before a
    // mismatch count, as record by record.
    std::size_t evaluatevector(Worker& w, const PassChunk& chunk, bool& remeasured) {
        KeptChunks& kept = keep.kept;
        ChunkSums& sums = w.sums;
        const RecordColumns& r = w.vec.records;
        remeasured = w.kept >= 0 && kept.evaluated[static_cast<std::size_t>(w.kept)] != 0;
        if (remeasured) {
            const auto k = static_cast<std::size_t>(w.kept);
            kept.evaluated[k] = 0;
            std::swap(w.vec.records, kept.columns[k]);
        } else {
            w.chunk.evaluate(keep.packed, w.vec.records);
        }
        w.columns = w.kept >= 0;
        const std::int64_t evaluated = r.mismatch >= 0 ? r.mismatch : w.chunk.size();
        if (r.weightignored >= 0 && r.weightignored < evaluated) {
            sums.status.weightrecord = chunk.first + r.weightignored;
            sums.status.weight = r.weight[static_cast<std::size_t>(r.weightignored)];
        }
        if (r.mismatch >= 0) sums.status.mismatch = true;
        return static_cast<std::size_t>(evaluated);
    }

    // What placevector made of a chunk's records: the count taken by the
    // vector route, whether any went scalar, and the range of the measures
    // taken.
    struct Placed {
        std::size_t taken = 0;
        bool scalars = false;
        float low = 0, high = 0;
    };
    // The first `n` records placed: the used ones of the vector route side by
    // side with their element slots, the others marked skipped or scalar.
    Placed placevector(Worker& w, std::size_t n, bool remeasured) {
        VectorChunk& v = w.vec;
        const RecordColumns& r = v.records;
        // Taken once: the loop then keeps the tables' address in a register
        // (through `keep` it was fetched again for every record).
        const PackedTables& tables = keep.packed;
        const std::int32_t np = t.npositions;
        const auto slotcount = static_cast<std::int32_t>(t.elemstats.size());
        v.layout(n, np);
        std::size_t taken = 0;
        bool scalars = false;
        float low = 0, high = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::int16_t status = r.status[i];
            if (status <= 0) {
                v.place[i] = VectorChunk::kSkipped;
                continue;
            }
            const std::int32_t* stored = w.chunk.stored(static_cast<std::int64_t>(i));
            if (remeasured) v.records.measure[i] = tables.measureof(stored);
            if (!vectorrow(c, r.type[i], r.scale[i], r.top[i], r.measure[i])) {
                v.place[i] = VectorChunk::kScalar;
                scalars = true;
                continue;
            }
            const std::size_t j = taken++;
            v.place[i] = static_cast<std::int32_t>(j);
            const float b = r.measure[i];
            low = j == 0 ? b : std::min(low, b);
            high = j == 0 ? b : std::max(high, b);
            v.measure[j] = b;
            v.weight[j] = r.weight[i];
            v.scale[j] = r.scale[i];
            v.top[j] = r.top[i];
            v.status[j] = status;
            // Packed tables hold no "-" terms: never reversed. Every element
            // of a fully measurable observation shares it.
            std::int32_t* slot = v.slots.data() + j;
            if (status == 1) {
                const std::size_t room = v.slotroom;
                for (std::int32_t q = np; q >= 1; --q, slot += room) {
                    const std::int32_t e = stored[q];
                    *slot = static_cast<std::uint32_t>(e) < static_cast<std::uint32_t>(slotcount) ? e : 0;
                }
            } else {
                for (std::size_t column = 0; column < v.columns; ++column) slot[column * v.slotroom] = 0;
                Observation o;
                o.obsstatus = status;
                o.signrow = 0;
                const std::span<const std::int32_t> row(stored, static_cast<std::size_t>(np) + 1);
                for (const ObservationElement& x : ObservationElements(row, t, o, true))
                    slot[static_cast<std::size_t>(np - x.position) * v.slotroom] = x.slot;
            }
        }
        return {taken, scalars, low, high};
    }

    // A chunk by the vector route.
    void vectorwork(Worker& w, const PassChunk& chunk) {
        ChunkSums& sums = w.sums;
        if (!takechunk(w, chunk, sums.status.failure)) return;
        ChunkSink sink{w, sums};
        VectorChunk& v = w.vec;
        bool remeasured = false;
        const std::size_t n = evaluatevector(w, chunk, remeasured);
        const Placed placed = placevector(w, n, remeasured);
        const bool scalars = placed.scalars;
        v.keep(placed.taken);
        vectorprobabilities(c, v);
        if (!scalars) vectorcategorysums(v, sink);
        if (!scalars && bycolumn) {
            // The chunk's range as record after record would leave it (its
            // first of equal values at either end, as sink.range keeps).
            if (placed.taken > 0) {
                sink.range(placed.low);
                sink.range(placed.high);
            }
            columnsums(c, v, w.elements);
            return;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const std::int32_t at = v.place[i];
            if (at >= 0) {
                vectorsums(c, v, static_cast<std::size_t>(at), scalars, sink);
            } else if (at == VectorChunk::kScalar) {
                w.chunk.evaluate(keep.packed, static_cast<std::int64_t>(i), w.o);
                const ObservationElements elements(w.chunk.elements(), t, w.o, true);
                jmlesums(c, w.o, elements, w.catprob, sink, w.shiftprob.data());
            }
        }
    }

    // A chunk one observation after another.
    void chunkwork(Worker& w, const PassChunk& chunk) {
        ChunkSums& sums = w.sums;
        if (!takechunk(w, chunk, sums.status.failure)) return;
        ChunkSink sink{w, sums};
        for (std::int64_t i = 0; i < w.chunk.size(); ++i) {
            const Evaluation e = packed ? w.chunk.evaluate(keep.packed, i, w.o) : w.chunk.evaluate(t, i, w.o);
            if (!noted(e, w.o, chunk.first + i, sums.status)) break;
            if (w.o.obsstatus <= 0) continue;
            const ObservationElements elements(w.chunk.elements(), t, w.o, true);
            if (prox)
                proxsums(w.o, elements, w.chunk.measures(), sink);
            else
                jmlesums(c, w.o, elements, w.catprob, sink, w.shiftprob.data());
        }
    }

    // A worker's chunk: its sums from zero, left in `place` for the merge.
    void work(Worker& w, const PassChunk& chunk, ChunkSums& place) {
        const ModelArrays& m = p.arrays;
        ChunkSums& sums = w.sums;
        sums.status.clear();
        sums.measurelow = 1;
        sums.measurehigh = 0;
        sums.switchtojmle = false;
        if (prox) {
            sums.catexp.clear();
            sums.catvar.clear();
        } else {
            zeroed(sums.catexp, m.catexpcount);
            zeroed(sums.catvar, m.catcumvar);
        }
        w.elements.start();
        if (vectorised)
            vectorwork(w, chunk);
        else
            chunkwork(w, chunk);
        givechunk(w);
        w.elements.collect(sums.elements);
        // The place's old sums were merged before its chunk was handed out:
        // their room comes back to the worker.
        std::swap(sums, place);
    }

    // A chunk's sums added to the pass's, in record order.
    bool merge(const ChunkSums& sums) {
        ModelArrays& m = p.arrays;
        EstimationState& est = p.estim;
        if (!chunkstatus(p.store.state(), t, p.control, sums.status)) return false;
        if (sums.switchtojmle) est.switchtojmle = true;
        if (sums.measurelow <= sums.measurehigh) {
            DirectSink{m, est, prox}.range(sums.measurelow);
            DirectSink{m, est, prox}.range(sums.measurehigh);
        }
        for (const ElementPartials<3>::Entry& x : sums.elements) {
            ElementPartials<3>::Sums& to = keep.totals[static_cast<std::size_t>(x.slot)];
            for (std::size_t i = 0; i < to.size(); ++i) to[i] += x.sums[i];
        }
        for (std::size_t s = 0; s < sums.catexp.size(); ++s)
            for (std::size_t k = 0; k < sums.catexp[s].size(); ++k) m.catexpcount[s][k] += sums.catexp[s][k];
        for (std::size_t s = 0; s < sums.catvar.size(); ++s)
            for (std::size_t k = 0; k < sums.catvar[s].size(); ++k) m.catcumvar[s][k] += sums.catvar[s][k];
        return true;
    }

    // The pass totals into the element statistics.
    void addtotals() {
        ModelArrays& m = p.arrays;
        EstimationState& est = p.estim;
        for (std::size_t e = 0; e < keep.totals.size(); ++e) {
            const ElementPartials<3>::Sums& x = keep.totals[e];
            ElementStats& s = m.elemstats[e];
            s.information = static_cast<float>(s.information + x[kSe]);
            s.expectedsum += x[kExpectedSum];
            if (prox)
                s.laststep = static_cast<float>(s.laststep + x[kThird]);
            else if (e < est.discsums.size())
                est.discsums[e].shiftedsum += x[kThird];
        }
    }
};

// The workers, their places and the totals ready for a pass of `threads`.
void prepareworkers(const ModelArrays& m, unsigned threads, PassKeep::Parts& keep) {
    std::vector<Worker>& workers = keep.workers;
    if (workers.size() < threads) workers = std::vector<Worker>(threads);
    for (Worker& w : workers) {
        w.catprob.assign(std::max<std::size_t>(m.catprob.size(), 2), 0.0f);
        w.shiftprob.assign(w.catprob.size(), 0.0f);
        w.elements.size(m.elemstats.size());
    }
    if (keep.places.size() < passwindow(threads)) keep.places.resize(passwindow(threads));
    keep.totals.assign(m.elemstats.size(), ElementPartials<3>::Sums{});
}

// The PROX (without recount) or JMLE pass on every thread.
bool parallelpass(const PassParts& p, PassKeep::Parts& keep) {
    const ModelArrays& m = p.arrays;
    StoreReadout readout;
    if (!readout.open(p.store) || stopping(p.run)) return false;
    const PassTables t = passtables(p);
    const PassConstants c = passconstants(p, std::max<std::size_t>(m.catprob.size(), 2));
    const unsigned threads = passthreads();
    prepareworkers(m, threads, keep);
    const bool prox = p.run.estphase < EstimationPhase::jmle;
    const bool packed = keep.packed.pack(t);
    keep.kept.start(readout);
    if (packed) keep.kept.userules(keep.packed, t);
    ParallelPass pass{p, keep, readout, t, c, prox, packed, packed && !prox && vectorroute(), onecolumneach(t)};

    ChunkedPass chunked;
    chunked.work = [&](unsigned worker, const PassChunk& chunk, std::size_t place) {
        pass.work(keep.workers[worker], chunk, keep.places[place]);
    };
    chunked.merge = [&](const PassChunk&, std::size_t place) { return pass.merge(keep.places[place]); };
    StoreState& store = p.store.state();
    if (!runchunkedpass(store, p.control, store.obscount, threads, chunked)) return false;
    pass.addtotals();
    return !stopping(p.run);
}

}  // namespace

bool estimationpass(const PassParts& p, PassKeep& keep) {
    // A pass that recounts or joins subsets goes one observation after
    // another; the others run in chunks on every core.
    if (p.estim.recount != 0 || p.settings.subsetmode != 0) return sequentialpass(p);
    return parallelpass(p, *keep.parts);
}

}  // namespace kelvor
