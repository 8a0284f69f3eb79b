#pragma once
// Category probabilities and expected scores of the many-facet Rasch model:
// rating scales with Rasch-Andrich thresholds, binomial trials and Poisson
// counts. Plain routines on one scale's parameters and the probability vector.
#include <cstdint>
#include <span>

#include "analysis/kernel/observation.h"

namespace kelvor {

// One scale's row of the scale tables: param[0] the discrimination,
// param[1..top] the thresholds; status[k] -3 marks an unobserved category
// that the scale keeps. Entries past the end of a row read as discrimination
// 1, threshold 0 and status 0.
struct ScaleRow {
    std::span<const float> param;
    std::span<const std::int16_t> status;

    float discrimination() const { return param.empty() ? 1.0f : param[0]; }
    float threshold(int k) const {
        return k >= 0 && static_cast<std::size_t>(k) < param.size() ? param[static_cast<std::size_t>(k)] : 0.0f;
    }
    bool unobserved(int k) const {
        return k >= 0 && static_cast<std::size_t>(k) < status.size() && status[static_cast<std::size_t>(k)] == -3;
    }
};

// The last category that catprobs fills for a scale of this type and top
// category, with catprob's upper bound `bound`: 1 for a dichotomy, the top
// category for rating scales and binomial trials, and for Poisson counts 10
// (top up to 4) or twice the top, held to the bound.
std::int16_t catprobslast(ScaleKind type, std::int16_t top, std::size_t bound);

// Fills catprob[0..last] with the probability of each category at `measure`
// and returns the expected score. `hardware` is the exponent limit (held to
// 88). catprob needs at least two entries; its upper bound limits the
// categories.
float catprobs(const ScaleRow& scale, ScaleKind type, std::int16_t top, float measure, float hardware,
               std::span<float> catprob);
// catprobs for the current observation; the expected score goes to
// obs.expectedscore.
void currentprobs(Observation& obs, const ScaleRow& scale, float hardware, std::span<float> catprob);

// Moments of the log-numerator psi over the probabilities that catprobs left
// in catprob at the same scale and measure.
struct ScoreMoments {
    float sum1 = 0;   // sum of psi_k P_k
    float sum2 = 0;   // sum of psi_k^2 P_k
    float psiat = 0;  // psi of the given category
};
ScoreMoments scoremoments(const ScaleRow& scale, ScaleKind type, std::int16_t top, float measure, std::int16_t category,
                          std::span<const float> catprob);

}  // namespace kelvor
