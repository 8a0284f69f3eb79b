#pragma once
// The sums one observation adds to a pass of the estimation, for the pass's
// own files: the run's values the sums read, the PROX and the JMLE sums of
// an observation written to a sink, and the sink that adds them straight to
// the run's tables. They are templates and inline functions so that every
// pass has them inlined where it sums.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/core/modelkernel.h"
#include "analysis/kernel/catprobs.h"
#include "analysis/kernel/ratingprobs.h"
#include "analysis/run/usableelements.h"
#include "analysis/state/estimationstate.h"
#include "common/tablecells.h"

namespace kelvor {

struct PassParts;

namespace passdetail {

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

PassConstants passconstants(const PassParts& p, std::size_t probs);

// Local to each file that includes this, so that the compiler weighs
// inlining these sums as it does a file's own functions.
namespace {

// The three sums per element of a pass: se (variance or squared PROX
// residual), the expected score sum, and the third (JMLE: the expected score
// at the shifted measure; PROX: the weight).
constexpr int kSe = 0, kExpectedSum = 1, kThird = 2;

// Entry i of a view; 0 outside it.
inline float entry(std::span<const float> v, std::int64_t i) {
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
inline PsiMoments discriminationmoments(std::span<const float> p, ScaleKind type, std::int16_t top, int last) {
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

inline ScaleRow rowof(const PassConstants& c, std::int32_t scale) {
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

// Widens the range [low, high] to take b; low > high is the empty range.
inline void widenrange(float& low, float& high, float b) {
    if (low > high) {
        low = high = b;
    } else {
        low = std::min(low, b);
        high = std::max(high, b);
    }
}

// The sums straight into the run's tables, one observation after another:
// the pass that also recounts or joins subsets.
struct DirectSink {
    ModelArrays& m;
    EstimationState& est;
    bool prox;
    void switchtojmle() { est.switchtojmle = true; }
    void range(float b) { widenrange(est.measurelow, est.measurehigh, b); }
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

}  // namespace

}  // namespace passdetail

}  // namespace kelvor
