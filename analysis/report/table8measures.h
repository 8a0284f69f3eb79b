#pragma once
// The structure measures of one rating scale, in user units relative to the
// scale's location: where the expected score reaches each category, where
// each category becomes the most probable, and the Rasch-Thurstone
// thresholds. Table 8's structure columns and both of its charts read them;
// they are computed whether or not the numeric table is printed.
#include <cstdint>
#include <vector>

#include "analysis/kernel/catprobs.h"

namespace kelvor {

// Every table runs over category positions 0..top (at least 0..1).
struct StructureMeasures {
    std::vector<float> expectation;   // E: expected score 0.25, k, top - 0.25
    std::vector<float> halfpoint;     // H(k): expected score k - 0.5
    std::vector<float> mostprobable;  // M(k): k is the most probable from here
    std::vector<std::int16_t> modal;  // F(k): -1 when k is ever the most probable
    std::vector<float> thurstone;     // R(k): P(0..k-1) = 0.5
    std::vector<float> peakmark;      // Q(k): midpoints of R; P(0) = .75 and P(0..top-1) = .25 at the ends
    std::vector<float> peak;          // P(k): probability of k at E(k), middle categories
};

// The most-probable pass over thresholds 1..top (unobserved categories take
// no part but still count in the averages).
void mostprobablepass(const ScaleRow& scale, std::int16_t top, float uscale, StructureMeasures& m);

// All the measures of a scale of `kind` with top category `top`.
StructureMeasures structuremeasures(const ScaleRow& scale, ScaleKind kind, std::int16_t top, float uscale,
                                    float hardware);

}  // namespace kelvor
