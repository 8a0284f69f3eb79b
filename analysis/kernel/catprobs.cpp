#include "analysis/kernel/catprobs.h"

#include <cmath>

#include "analysis/kernel/exponentlimit.h"

namespace kelvor {

namespace {

// The smaller of two singles; an exponent that is not a number falls to the
// limit, so it can never reach exp().
float graphmin(float a, float b) { return a < b ? a : b; }

// Exponentials are taken in double precision and kept as single.
float expsingle(float x) { return static_cast<float>(std::exp(static_cast<double>(x))); }

// A measure far outside any Hardware= limit is only ever a fault upstream;
// holding it keeps every log-numerator finite in single precision.
constexpr float measurelimit = 1.0e6f;
float heldmeasure(float b) {
    if (std::isnan(b)) return 0.0f;
    if (b > measurelimit) return measurelimit;
    if (b < -measurelimit) return -measurelimit;
    return b;
}

bool israting(ScaleKind type) { return type == ScaleKind::ratingscale; }
bool isbinomial(ScaleKind type) { return type == ScaleKind::binomialtrials; }

// Log-numerator step into category k, added to psi_{k-1}.
float nextpsi(float psi, float b, const ScaleRow& scale, ScaleKind type, int top, int k) {
    if (israting(type)) {
        // An unobserved category keeps its number: its step adds the
        // measure but not a threshold.
        if (scale.unobserved(k)) return psi + b;
        return psi + b - scale.threshold(k);
    }
    const double a = scale.discrimination();
    const double ratio =
        isbinomial(type) ? static_cast<double>(k) / static_cast<double>(top - k + 1) : static_cast<double>(k);
    return static_cast<float>(static_cast<double>(psi + b) - a * std::log(ratio));
}

// Shift so that the largest exponent is exactly H, take the exponentials and
// normalise catprob[0..last], whose entries 1..last hold psi on entry.
// Categories marked in `skip` get probability 0. Returns the expected score
// summed from the top down.
float normalise(std::span<float> p, int last, float maxpsi, float h, const ScaleRow* skip) {
    const float d = h - maxpsi;
    p[0] = expsingle(graphmin(d, h));
    // The sum is kept in double: with Hardware= near 88 a few terms of e^H
    // would overflow a single.
    double sum = p[0];
    for (int k = last; k >= 1; --k) {
        const auto i = static_cast<std::size_t>(k);
        if (skip != nullptr && skip->unobserved(k)) {
            p[i] = 0.0f;
        } else {
            p[i] = expsingle(graphmin(d + p[i], h));
        }
        sum += p[i];
    }
    const float reciprocal = sum > 0.0 && std::isfinite(sum) ? static_cast<float>(1.0 / sum) : 0.0f;
    float expected = 0.0f;
    for (int k = last; k >= 0; --k) {
        const auto i = static_cast<std::size_t>(k);
        p[i] = p[i] * reciprocal;
        expected += static_cast<float>(k) * p[i];
    }
    return expected;
}

}  // namespace

std::int16_t catprobslast(ScaleKind type, std::int16_t top, std::size_t bound) {
    int last = top;
    if (top <= 1) {
        last = 1;
    } else if (!israting(type) && !isbinomial(type)) {
        last = top <= 4 ? 10 : 2 * top;
    }
    if (static_cast<std::size_t>(last) > bound) last = static_cast<int>(bound);
    return static_cast<std::int16_t>(last);
}

float catprobs(const ScaleRow& scale, ScaleKind type, std::int16_t top, float measure, float hardware,
               std::span<float> catprob) {
    if (catprob.size() < 2) return 0.0f;
    const float b = heldmeasure(measure);
    const float h = heldhardware(hardware);
    const int last = catprobslast(type, top, catprob.size() - 1);

    if (top <= 1) {
        // A dichotomy, whatever the model type.
        const float x = graphmin(scale.threshold(1) - b, h);
        const float p1 = 1.0f / (1.0f + expsingle(x));
        catprob[1] = p1;
        catprob[0] = 1.0f - p1;
        return p1;
    }

    const float a = scale.discrimination();
    const bool closedform = !israting(type) && a == 1.0f;
    float expected = 0.0f;
    if (closedform && isbinomial(type)) {
        expected = static_cast<float>(top) / (1.0f + expsingle(graphmin(-b, h)));
    } else if (closedform) {
        expected = graphmin(expsingle(graphmin(b, h)), 255.0f);
    }

    float psi = 0.0f;
    float maxpsi = 0.0f;
    for (int k = 1; k <= last; ++k) {
        psi = nextpsi(psi, b, scale, type, top, k);
        if (israting(type) && scale.unobserved(k)) continue;
        catprob[static_cast<std::size_t>(k)] = psi;
        if (psi > maxpsi) maxpsi = psi;
    }
    const float summed = normalise(catprob, last, maxpsi, h, israting(type) ? &scale : nullptr);
    return closedform ? expected : summed;
}

void currentprobs(Observation& obs, const ScaleRow& scale, float hardware, std::span<float> catprob) {
    obs.expectedscore = catprobs(scale, obs.scaletype, obs.topcategory, obs.obsmeasure, hardware, catprob);
}

ScoreMoments scoremoments(const ScaleRow& scale, ScaleKind type, std::int16_t top, float measure, std::int16_t category,
                          std::span<const float> catprob) {
    ScoreMoments m;
    if (catprob.size() < 2) return m;
    const float b = heldmeasure(measure);
    const int last = catprobslast(type, top, catprob.size() - 1);
    float psi = 0.0f;
    for (int k = 1; k <= last; ++k) {
        psi = top <= 1 ? b - scale.threshold(1) : nextpsi(psi, b, scale, type, top, k);
        const float t = psi * catprob[static_cast<std::size_t>(k)];
        m.sum1 += t;
        m.sum2 += psi * t;
        if (k == category) m.psiat = psi;
    }
    return m;
}

}  // namespace kelvor
