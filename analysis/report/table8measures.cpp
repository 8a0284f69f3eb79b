#include "analysis/report/table8measures.h"

#include <algorithm>
#include <cmath>

#include "analysis/core/userunits.h"
#include "analysis/kernel/probsearch.h"

namespace kelvor {

namespace {

std::size_t positions(std::int16_t top) { return static_cast<std::size_t>(std::max<std::int16_t>(top, 1)) + 1; }

// A measure that is not a number (it cannot arise from finite thresholds,
// but a table must never show one) reads as 0.
float finite(float x) { return std::isfinite(x) ? x : 0.0f; }

}  // namespace

void mostprobablepass(const ScaleRow& scale, std::int16_t top, float uscale, StructureMeasures& m) {
    // The pass compares measures, so it runs in the direction of the logits
    // (scaled by the size of the user scale, which keeps their order); a
    // reversed user scale turns the results once they are found.
    const float size = std::fabs(userscale(uscale));
    bool first = true;
    float last = 0;
    std::int16_t k = 0;
    // Kept unobserved categories skipped since the last modal category: each
    // is one more step of the sum's average.
    int skipped = 0;
    while (k < top) {
        ++k;
        if (scale.unobserved(k)) {
            ++skipped;
            continue;
        }
        float sum = size * scale.threshold(k);
        int n = 1 + skipped;
        skipped = 0;
        m.mostprobable[static_cast<std::size_t>(k)] = sum / static_cast<float>(n);
        std::int16_t current = k;
        for (std::int16_t j = static_cast<std::int16_t>(k + 1); j <= top; ++j) {
            ++n;
            if (scale.unobserved(j)) continue;
            sum += size * scale.threshold(j);
            const float average = sum / static_cast<float>(n);
            if (average <= m.mostprobable[static_cast<std::size_t>(current)] && (first || average > last)) {
                m.mostprobable[static_cast<std::size_t>(j)] = average;
                current = j;
            }
        }
        first = false;
        last = m.mostprobable[static_cast<std::size_t>(current)];
        m.modal[static_cast<std::size_t>(current)] = -1;
        k = current;
    }
    if (userdirection(uscale) < 0)
        for (float& x : m.mostprobable) x = -x;
}

StructureMeasures structuremeasures(const ScaleRow& scale, ScaleKind kind, std::int16_t top, float uscale,
                                    float hardware) {
    const std::size_t n = positions(top);
    StructureMeasures m;
    m.expectation.assign(n, 0.0f);
    m.halfpoint.assign(n, 0.0f);
    m.mostprobable.assign(n, 0.0f);
    m.modal.assign(n, 0);
    m.thurstone.assign(n, 0.0f);
    m.peakmark.assign(n, 0.0f);
    m.peak.assign(n, 0.0f);
    if (top < 1) return m;
    mostprobablepass(scale, top, uscale, m);

    std::vector<float> catprob(std::max<std::size_t>(306, 2 * n + 2), 0.0f);
    auto atscore = [&](float score, float* probability = nullptr) {
        float p = 0;
        scoremeasure(scale, kind, top, score, p, hardware, catprob);
        if (probability != nullptr) *probability = finite(p);
        return finite(score * uscale);
    };
    auto atcumulative = [&](int k, float target) {
        float level = static_cast<float>(k);
        cumprobmeasure(scale, kind, top, level, target, hardware, catprob);
        return finite(level * uscale);
    };
    const float t = top;
    m.expectation[0] = atscore(0.25f);
    m.halfpoint[1] = atscore(0.5f);
    m.peakmark[0] = atcumulative(0, 0.75f);
    for (std::int16_t k = 1; k <= top; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (k < top) {
            m.halfpoint[i + 1] = atscore(static_cast<float>(k) + 0.5f);
            m.expectation[i] = atscore(static_cast<float>(k), &m.peak[i]);
        } else {
            m.expectation[i] = atscore(t - 0.25f);
            m.peakmark[i] = atcumulative(top - 1, 0.25f);
        }
        m.thurstone[i] = atcumulative(k - 1, 0.5f);
        if (k > 1) m.peakmark[i - 1] = (m.thurstone[i] + m.thurstone[i - 1]) / 2.0f;
    }
    return m;
}

}  // namespace kelvor
