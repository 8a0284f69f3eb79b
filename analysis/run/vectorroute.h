#pragma once
// The vector route of the estimation's chunked JMLE pass, for the pass's own
// files: a chunk's rating-scale records laid out side by side, their
// probabilities evaluated several at a time, and their sums added as the
// record-by-record route adds them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/data/chunkpass.h"
#include "analysis/data/obspass.h"
#include "analysis/kernel/scalekind.h"
#include "analysis/run/passsums.h"

namespace kelvor::passdetail {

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

// The probabilities of every record taken, scale by scale, through the vector route.
void vectorprobabilities(const PassConstants& c, VectorChunk& v);

// The element sums of a chunk whose records all went the vector route, as
// vectorsums adds them, but position by position: where no element stands
// at two positions, every sum of an element still takes its records in
// record order; a run of records of one element is added in registers.
void columnsums(const PassConstants& c, VectorChunk& v, ElementPartials<3>& partials);

// Local to each file that includes this, as in passsums.h.
namespace {

// Whether the record just evaluated into `o` goes the vector route: a rating
// scale unpacked for the pass, its measure (and the shifted one) within the
// power route's bound. The same test ratingsums makes.
// (A row that cannot take the route has bound -1, which no measure is within.)
inline bool vectorrow(const PassConstants& c, ScaleKind type, std::int32_t scale, std::int16_t top, float b) {
    if (type != ScaleKind::ratingscale || scale < 0 || static_cast<std::size_t>(scale) >= c.vectorbound.size())
        return false;
    const auto s = static_cast<std::size_t>(scale);
    if (c.vectorlast[s] != top) return false;
    const double bound = c.vectorbound[s];
    const double x = static_cast<double>(b);
    return std::fabs(x) <= bound && (!c.secant || std::fabs(x - c.shift) <= bound);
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

}  // namespace

}  // namespace kelvor::passdetail
