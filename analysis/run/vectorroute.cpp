/*
 * Fills the result arrays of a VectorChunk and adds them to the element sums. vectorprobabilities
 * groups the records by scale, hands vectorpowers one scale's batch at a time and leaves the
 * results in record order. columnsums reads those results, so it has to run after it, with weights
 * and slots already laid out. Most buffers are resized, not cleared, so old values can survive
 * where nothing writes.
 */
#include "analysis/run/vectorroute.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/kernel/ratingvector.h"

namespace kelvor::passdetail {

namespace {

// The records taken grouped by scale (a counting sort: each group keeps
// record order), unless they all share one.
void groupscales(std::size_t scales, VectorChunk& v) {
    const std::size_t n = v.taken();
    v.onescale = std::all_of(v.scale.begin(), v.scale.end(), [&](std::int32_t s) { return s == v.scale[0]; });
    if (v.onescale) return;
    // Counts are kept one place up, so that the running sum turns counts[s] into the first place
    // of scale s. Scales 2, 0, 2 out of three count as 0, 1, 0, 2 and give groupfirst 0, 1, 3,
    // groupscale 0, 2 and order 1, 0, 2.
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

}  // namespace

void vectorprobabilities(const PassConstants& c, VectorChunk& v) {
    const std::size_t n = v.taken();
    const std::size_t room = vectorroom(n);
    int rows = 1;
    for (std::int16_t t : v.top) rows = std::max(rows, static_cast<int>(t) + 1);
    v.stride = room;
    // Places from n up to room stay 0.0, so the padding of the batch holds defined numbers.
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
            // Category k of a record stands k strides further on: with a stride of 16, category 2
            // of record 5 is at 37. Rows above `last` are not written for this record, which is
            // why readers stop at the record's own top.
            for (std::size_t k = 0; k <= last; ++k) v.probs[k * v.stride + to] = v.batchprobs[k * mroom + j];
        }
    }
}

void columnsums(const PassConstants& c, VectorChunk& v, ElementPartials<3>& partials) {
    const std::size_t n = v.taken();
    v.seterm.resize(n);
    v.expectedterm.resize(n);
    v.thirdterm.resize(n);
    // The products are formed in float, as vectorsums forms them, and widened when added, so both
    // routes add the same numbers.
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
        // The step is slotroom, not n: keep cuts the per-record arrays but leaves the slots laid
        // out for the full chunk.
        const std::int32_t* slot = v.slots.data() + column * v.slotroom;
        for (std::size_t j = 0; j < n;) {
            const std::int32_t s = slot[j];
            if (s == 0) {
                ++j;
                continue;
            }
            ElementPartials<3>::Sums& x = partials.at(s);
            // A run of equal slots loads the three sums once: slots 7, 7, 0, 9 make a run of two,
            // a skip and a run of one. They are stored back before the next run, since the same
            // element may return later.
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

}  // namespace kelvor::passdetail
