#pragma once
// Point-measure correlations (Pt-biserial= M or N) and the expected
// point-measure correlation of every setting, from ten sums per element that
// the fit pass collects over the element's observations. Plain routines.
#include <array>
#include <cstdint>
#include <string>

namespace kelvor {

// One element's sums, all single precision: s0 sum w M, s1 sum w M^2,
// s2 sum w x, s3 sum w x^2, s4 sum w M x, s5 sum w, s6 sum w e, s7 sum w e^2,
// s8 sum w V, s9 sum w M e; M the observation's measure, x the observed
// category over the top category, e the expected score (internal categories)
// over the top, V the model variance over the top squared.
struct PtMeasureSums {
    std::array<float, 10> s{};
    // The first M and x and whether a later observation differed (0 none
    // yet, 1 all equal so far, 2 varied): measures or scores that never vary
    // give a correlation of exactly 0, not whatever rounding leaves.
    float firstmeasure = 0, firstscore = 0;
    std::uint8_t measurestate = 0, scorestate = 0;
};

// Notes one value of a series: `state` 1 while all were equal to `first`, 2
// once one differed.
void notevalue(std::uint8_t& state, float& first, float value);

// Adds one observation of weight w. `expectedscore` is the reported expected
// score and `categoryoffset` the offset that moved it; a top category of 0
// counts as 1.
void ptmeasureadd(PtMeasureSums& sums, float w, float measure, std::int16_t category, float expectedscore,
                  std::int16_t categoryoffset, float variance, std::int16_t top);

// The correlations of one element. Without `keepbiserial` (Pt-biserial= M or
// N) the observed point-measure correlation goes into `ptcorr`; with it (Y or
// I) `ptcorr` keeps the point-biserial correlation it holds. `ptcorrexp` is always set.
// Both are 0 without a positive variance and held to -1..1.
void ptmeasurefinish(const PtMeasureSums& sums, bool keepbiserial, float& ptcorr, float& ptcorrexp);

}  // namespace kelvor
