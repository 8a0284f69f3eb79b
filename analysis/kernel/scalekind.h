#pragma once
// The scale model of a model statement and of each observation. The tables
// keep it in 16 bits as stored; the arithmetic reads it through these names.
#include <cstdint>

namespace kelvor {

enum class ScaleKind : std::int16_t {
    missing = -1,        // responses of the statement count as missing
    ratingscale = 0,     // Rasch-Andrich thresholds
    binomialtrials = 1,  // also the dichotomy
    poissoncounts = 2,   // any other number counts as Poisson too
};

}  // namespace kelvor
