#pragma once
// The rating-scale case of catprobs (top category above 1) for the hot loop
// of a pass: the scale's thresholds and unobserved categories unpacked once
// per pass into flat arrays, the exponent limit held once.
//
// Two routes. The exact one (ratingprobs, ratingprobspair) computes the
// probabilities with catprobs's operations in catprobs's order, so every
// result bit is the same. The power one (ratingpowers, ratingpowerspair)
// uses P_k proportional to exp(k b - sum of F_j for j <= k): with
// c_k = exp(-sum F_j) taken once per scale and pass, one exponential e^b and
// k multiplications give every numerator, in double precision; the shifted
// evaluation multiplies e^b by e^-shift, also taken once per pass. It agrees
// with the exact route to the last bits of single precision and is taken
// while every exponent stays far inside the double range (`powerbound`);
// beyond it, and for measures that are not numbers, the exact route is.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/kernel/catprobs.h"
#include "analysis/kernel/exponentlimit.h"

namespace kelvor {

struct RatingRow {
    bool usable = false;           // a rating scale with top above 1 that fits the probability vector
    int last = 0;                  // the top category
    float h = 0;                   // Hardware= held
    std::vector<float> threshold;  // 1..last
    std::vector<char> unobserved;  // 1..last
    // The power route: c_0..c_last (c_0 = 1, 0 for an unobserved category),
    // and the largest |measure| it takes (negative: none, the exact route only).
    std::vector<double> factor;
    double powerbound = -1;
};

// Largest exponent the power route lets a numerator reach: e^600 leaves room
// for the sum of up to 306 categories below the double limit (e^709), and
// e^-600 is still a normal double.
inline constexpr double kPowerExponentLimit = 600.0;

// The row of a rating scale of top category `top`, for a probability vector
// of `probs` entries; unusable (left to catprobs) otherwise.
inline RatingRow ratingrow(const ScaleRow& scale, ScaleKind type, std::int16_t top, float hardware, std::size_t probs) {
    RatingRow r;
    if (type != ScaleKind::ratingscale || top <= 1 || probs < 2 || static_cast<std::size_t>(top) > probs - 1) return r;
    r.usable = true;
    r.last = top;
    r.h = heldhardware(hardware);
    r.threshold.assign(static_cast<std::size_t>(top) + 1, 0.0f);
    r.unobserved.assign(static_cast<std::size_t>(top) + 1, 0);
    for (int k = 1; k <= top; ++k) {
        r.threshold[static_cast<std::size_t>(k)] = scale.threshold(k);
        r.unobserved[static_cast<std::size_t>(k)] = scale.unobserved(k) ? 1 : 0;
    }
    r.factor.assign(static_cast<std::size_t>(top) + 1, 0.0);
    r.factor[0] = 1.0;
    double cumulated = 0.0, largest = 0.0;
    for (int k = 1; k <= top; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (r.unobserved[i]) continue;  // skipped by the log-numerators too: no threshold, no numerator
        cumulated += static_cast<double>(r.threshold[i]);
        largest = std::max(largest, std::fabs(cumulated));
        r.factor[i] = std::exp(-cumulated);
    }
    // |k b| + |sum F| within the limit for every k keeps every exponent there.
    if (std::isfinite(largest) && largest < kPowerExponentLimit)
        r.powerbound = (kPowerExponentLimit - largest) / static_cast<double>(top);
    return r;
}

// Whether the power route takes measure b (false for a NaN).
inline bool powerroute(const RatingRow& r, float b) { return std::fabs(static_cast<double>(b)) <= r.powerbound; }

// The power route at e^b: the probabilities into p[0..last] and the expected
// score returned; and, in the same loop, the expected score at e^b times
// `shiftfactor` (the shifted measure's) into `shiftedexpected`.
inline float ratingpowers(const RatingRow& r, double eb, float* p, double shiftfactor, float& shiftedexpected) {
    const double* c = r.factor.data();
    const int last = r.last;
    const double es = eb * shiftfactor;
    double sum = 1.0, moment = 0.0, power = 1.0;
    double shiftedsum = 1.0, shiftedmoment = 0.0, shiftedpower = 1.0;
    for (int k = 1; k <= last; ++k) {
        power *= eb;
        shiftedpower *= es;
        const double n = c[k] * power;
        const double ns = c[k] * shiftedpower;
        sum += n;
        shiftedsum += ns;
        moment += static_cast<double>(k) * n;
        shiftedmoment += static_cast<double>(k) * ns;
    }
    const double reciprocal = 1.0 / sum;
    shiftedexpected = static_cast<float>(shiftedmoment / shiftedsum);
    p[0] = static_cast<float>(reciprocal);
    power = 1.0;
    for (int k = 1; k <= last; ++k) {
        power *= eb;
        p[k] = static_cast<float>(c[k] * power * reciprocal);
    }
    return static_cast<float>(moment * reciprocal);
}

namespace ratingdetail {
inline float heldmeasure(float b) {
    // As catprobs: a measure that is not a number counts as 0, one beyond
    // the limit is held to it.
    constexpr float measurelimit = 1.0e6f;
    if (std::isnan(b)) return 0.0f;
    if (b > measurelimit) return measurelimit;
    if (b < -measurelimit) return -measurelimit;
    return b;
}
inline float expsingle(float x) { return static_cast<float>(std::exp(static_cast<double>(x))); }
inline float graphmin(float a, float b) { return a < b ? a : b; }
// The log-numerators psi into p[1..last]; returns their largest, at least 0.
inline float logits(const RatingRow& r, float b, float* p) {
    float psi = 0.0f;
    float maxpsi = 0.0f;
    for (int k = 1; k <= r.last; ++k) {
        if (r.unobserved[static_cast<std::size_t>(k)]) {
            psi = psi + b;
            continue;
        }
        psi = psi + b - r.threshold[static_cast<std::size_t>(k)];
        p[k] = psi;
        if (psi > maxpsi) maxpsi = psi;
    }
    return maxpsi;
}
inline float reciprocalof(double sum) { return sum > 0.0 && std::isfinite(sum) ? static_cast<float>(1.0 / sum) : 0.0f; }
// p[0..last] times the reciprocal; returns the expected score summed from the top down.
inline float scaled(int last, float reciprocal, float* p) {
    float expected = 0.0f;
    for (int k = last; k >= 0; --k) {
        p[k] = p[k] * reciprocal;
        expected += static_cast<float>(k) * p[k];
    }
    return expected;
}
}  // namespace ratingdetail

// Two ratingprobs at once, at `measure` into p and at `other` into q: each
// with its own operations in its own order, interleaved only so that the
// processor can overlap the two. Returns the expected score at `measure`
// and leaves the one at `other` in `otherexpected`.
inline float ratingprobspair(const RatingRow& r, float measure, float* p, float other, float* q, float& otherexpected) {
    using namespace ratingdetail;
    const float h = r.h;
    const int last = r.last;
    const char* unobs = r.unobserved.data();
    const float dp = h - logits(r, heldmeasure(measure), p);
    const float dq = h - logits(r, heldmeasure(other), q);
    p[0] = expsingle(graphmin(dp, h));
    q[0] = expsingle(graphmin(dq, h));
    double sump = p[0], sumq = q[0];
    for (int k = last; k >= 1; --k) {
        if (unobs[k]) {
            p[k] = 0.0f;
            q[k] = 0.0f;
        } else {
            p[k] = expsingle(graphmin(dp + p[k], h));
            q[k] = expsingle(graphmin(dq + q[k], h));
        }
        sump += p[k];
        sumq += q[k];
    }
    const float rp = reciprocalof(sump);
    const float rq = reciprocalof(sumq);
    otherexpected = scaled(last, rq, q);
    return scaled(last, rp, p);
}

// catprobs(scale, 0, top, measure, hardware, p) for a usable row: fills
// p[0..last] and returns the expected score.
inline float ratingprobs(const RatingRow& r, float measure, float* p) {
    // As catprobs: a measure that is not a number counts as 0, one beyond
    // the limit is held to it.
    constexpr float measurelimit = 1.0e6f;
    float b = measure;
    if (std::isnan(b))
        b = 0.0f;
    else if (b > measurelimit)
        b = measurelimit;
    else if (b < -measurelimit)
        b = -measurelimit;
    const float h = r.h;
    const int last = r.last;
    const float* thr = r.threshold.data();
    const char* unobs = r.unobserved.data();

    float psi = 0.0f;
    float maxpsi = 0.0f;
    for (int k = 1; k <= last; ++k) {
        if (unobs[k]) {
            psi = psi + b;
            continue;
        }
        psi = psi + b - thr[k];
        p[k] = psi;
        if (psi > maxpsi) maxpsi = psi;
    }
    const float d = h - maxpsi;
    auto expsingle = [](float x) { return static_cast<float>(std::exp(static_cast<double>(x))); };
    p[0] = expsingle(d < h ? d : h);
    double sum = p[0];
    for (int k = last; k >= 1; --k) {
        if (unobs[k]) {
            p[k] = 0.0f;
        } else {
            const float x = d + p[k];
            p[k] = expsingle(x < h ? x : h);
        }
        sum += p[k];
    }
    const float reciprocal = sum > 0.0 && std::isfinite(sum) ? static_cast<float>(1.0 / sum) : 0.0f;
    float expected = 0.0f;
    for (int k = last; k >= 0; --k) {
        p[k] = p[k] * reciprocal;
        expected += static_cast<float>(k) * p[k];
    }
    return expected;
}

}  // namespace kelvor
