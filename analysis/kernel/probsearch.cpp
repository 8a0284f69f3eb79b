#include "analysis/kernel/probsearch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvor {

namespace {

int signof(float x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

// A step of more than one logit becomes one logit in its direction; a step
// that is not a number (from a target that is not one) is no step.
float heldstep(float step) {
    if (std::isnan(step)) return 0.0f;
    if (step > 1.0f) return 1.0f;
    if (step < -1.0f) return -1.0f;
    return step;
}

constexpr int maxsteps = 100;

// The searches go on until the score (or probability) is within this of its
// target: the measure is then exact well below the two decimals printed.
constexpr float closeenough = 1.0e-5f;

// Category numbers are 16-bit; anything outside that range is no category.
std::int32_t heldcategory(double x) {
    if (std::isnan(x)) return -1;
    if (x > 32767.0) return 32767;
    if (x < -32768.0) return -32768;
    return static_cast<std::int32_t>(x);
}

}  // namespace

std::int32_t roundhalfeven(float x) {
    const double r = std::nearbyint(static_cast<double>(x));  // the default rounding is to even
    return heldcategory(r);
}

std::int32_t roundhalfaway(float x) { return heldcategory(std::round(static_cast<double>(x))); }

void scoremeasure(const ScaleRow& scale, ScaleKind type, std::int16_t top, float& score, float& probability,
                  float hardware, std::span<float> catprob) {
    if (catprob.size() < 2) return;
    float b = 0.0f;
    float factor = 2.0f;
    float previous = 1.0f;
    float d = 1.0f;
    // A large score holds only so many digits in single precision.
    const float tolerance = std::max(closeenough, std::fabs(score) * 4 * std::numeric_limits<float>::epsilon());
    for (int count = 0; std::fabs(d) > tolerance && count < maxsteps; ++count) {
        const float expected = catprobs(scale, type, top, b, hardware, catprob);
        d = score - expected;
        if (signof(d) != signof(previous)) factor *= 0.5f;
        b += heldstep(d * factor);
        previous = d;
    }
    const std::int32_t k = roundhalfeven(score);
    // A category outside the vector (above its bound, or below 0) has no
    // probability.
    probability = k >= 0 && static_cast<std::size_t>(k) < catprob.size() ? catprob[static_cast<std::size_t>(k)] : 0.0f;
    score = b;
}

void cumprobmeasure(const ScaleRow& scale, ScaleKind type, std::int16_t top, float& level, float target, float hardware,
                    std::span<float> catprob) {
    if (catprob.size() < 2) return;
    const std::int32_t k = roundhalfaway(level);
    float b = 0.0f;
    float factor = 2.0f;
    float previous = 1.0f;
    float step = 1.0f;
    float d = 1.0f;
    for (int count = 0; !(std::fabs(d) <= closeenough && std::fabs(step) <= closeenough) && count < maxsteps; ++count) {
        catprobs(scale, type, top, b, hardware, catprob);
        // Only the categories just filled count: above the last one the
        // cumulative probability is 1.
        const std::int32_t last = std::min<std::int32_t>(k, catprobslast(type, top, catprob.size() - 1));
        d = target;
        for (std::int32_t j = last; j >= 0; --j) d -= catprob[static_cast<std::size_t>(j)];
        if (signof(d) != signof(previous)) factor *= 0.5f;
        step = heldstep(d * factor);
        b -= step;
        previous = d;
    }
    level = b;
}

}  // namespace kelvor
