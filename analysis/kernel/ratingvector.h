#pragma once
// The power route of ratingpowers for many measures of one rating scale at
// once, several observations a vector instruction. The processor's widest
// route is chosen when the program runs; the vector route is taken on x86-64
// processors with AVX2 and FMA or wider, where every lane does the scalar
// route's multiplications, additions and divisions in the same order (so the
// same bits) and only the exponential is the vector library's own, within
// one unit in the last place of std::exp. Elsewhere the callers keep the
// scalar route.
#include <cstddef>

namespace kelvor {

struct RatingRow;

// Entries every array handed to the routes below must have room for: n
// rounded up to a whole number of the widest vector's lanes.
inline std::size_t vectorroom(std::size_t n) {
    constexpr std::size_t lanes = 16;
    return (n + lanes - 1) / lanes * lanes;
}

// Whether this processor has the vector route.
bool vectorroute();

// e^x[i] into y[i] for i below n through the vector route's exponential;
// false (nothing written) without the route.
bool vectorexp(const double* x, double* y, std::size_t n);

// The measures of one batch and where its results go, every array with
// room for vectorroom(n) entries (the probabilities `last` + 1 rows of
// `stride` entries, category k of measure i at probs[k * stride + i]).
struct PowerBatch {
    const double* measures = nullptr;
    std::size_t n = 0;
    float* expected = nullptr;
    float* shifted = nullptr;   // the expected score at the measure times e^-shift's factor
    float* variance = nullptr;  // sum of k^2 p_k less the expected score squared, at least 0
    float* probs = nullptr;
    std::size_t stride = 0;
};

// For every measure b of the batch, ratingpowers(r, e^b, p, shiftfactor,
// shifted) with e^b from vectorexp, and the variance of the category as
// the pass takes it from p; false (nothing written) without the route.
// Every measure must be one the power route takes (powerroute).
bool vectorpowers(const RatingRow& r, double shiftfactor, const PowerBatch& batch);

}  // namespace kelvor
