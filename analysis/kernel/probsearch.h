#pragma once
// Damped searches that invert the category probabilities: the measure at
// which a scale's expected score, or a cumulative category probability,
// reaches a given value. Callers skip them while the run is stopping.
#include <cstdint>
#include <span>

#include "analysis/kernel/catprobs.h"

namespace kelvor {

// In: `score` the target expected score. Out: `score` the measure whose
// expected score equals it; `probability` the probability of the category
// nearest the score at the last evaluation (0 when that category is outside
// catprob).
void scoremeasure(const ScaleRow& scale, ScaleKind type, std::int16_t top, float& score, float& probability,
                  float hardware, std::span<float> catprob);

// In: `level` a category number k (rounded half away from zero). Out: `level`
// the measure at which P(X <= k) equals `target`.
void cumprobmeasure(const ScaleRow& scale, ScaleKind type, std::int16_t top, float& level, float target, float hardware,
                    std::span<float> catprob);

// Halves to the even neighbour, as the score search rounds its category.
std::int32_t roundhalfeven(float x);
// Halves away from zero, as the cumulative search rounds its category.
std::int32_t roundhalfaway(float x);

}  // namespace kelvor
