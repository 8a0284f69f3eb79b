#pragma once
// The current observation: what the observation fetch sets and the values the
// probability arithmetic computes from it. One plain record, filled by the
// pass over the store and passed to the numeric routines that read or fill it.
#include <array>
#include <cstdint>

#include "analysis/kernel/scalekind.h"

namespace kelvor {

struct Observation {
    // Set by the observation fetch
    std::int32_t curinstance = 0;  // rating-scale instance (curmodel)
    float curweight = 0;           // the stored weight
    std::int32_t signrow = 0;      // 0 when no model term begins with "-"
    std::int32_t curscale = 0;     // rating scale of the observation
    ScaleKind scaletype = ScaleKind::ratingscale;
    std::int16_t topcategory = 0;  // top internal category (bottom is 0)
    float obsmeasure = 0;          // measure B of the observation, logits
    float fairbase = 0;            // signed facet means (Fair score = M)
    float obsweight = 0;
    std::int16_t obscategory = 0;  // observed internal category 0..top
    std::int16_t obsdatum = 0;     // datum as stored
    std::int16_t obsstatus = 0;    // 1 and 2 usable; -1..-4 not used; -5 past the last

    // Computed by the probability arithmetic
    float expectedscore = 0;          // E
    float modelvariance = 0;          // W
    float residual = 0;               // y = observed category - E
    float residualsq = 0;             // y squared
    float stdresidualsq = 0;          // z squared = y squared / W
    float kurtosisratio = 0;          // C4 / W squared
    float kurtosisterm = 0;           // max(C4 - W squared, 0), the variance of y squared
    float stdresidual = 0;            // z, held to -9..9
    std::int16_t categoryoffset = 0;  // reported minus internal category
    std::int16_t reportcategory = 0;  // observed category as reported
    // datum, reported category, E, y, z
    std::array<double, 5> obsvector{};
};

}  // namespace kelvor
