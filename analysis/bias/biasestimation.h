#pragma once
// Estimation of the bias terms with every element measure and threshold held
// at the main analysis's values, and the Table 9 iteration lines. The first
// iteration takes a Newton-Raphson step from 0; later ones a secant step on
// the logit of the expected score, bracketed by the last estimates either
// side of the observed score. Converged terms are frozen.
#include <cstdint>

#include "analysis/bias/biasstate.h"

namespace kelvor {

struct BiasParts;

// The convergence criteria: Convergence= values, but never looser than .01
// score points and .001 logits (a criterion of 0 or less leaves the default).
struct BiasCriteria {
    float score = 0.01f;
    float logit = 0.001f;
};
BiasCriteria biascriteria(float convergescore, float convergelogit);

// The most bias iterations a run makes before it gives up on convergence.
inline constexpr std::int32_t kBiasIterationBound = 1000;

// The one place that decides whether the bias iterations end unconverged
// after `iteration` iterations (the iteration-limit rules of the main
// estimation belong here too). The caller says so in the report.
bool biasiterationsexhausted(std::int32_t iteration);

// The Table 9 heading lines and the iterations for the terms of `b`. False
// when the analysis ends here: no term estimable (the message is written), a
// stop, or a pending error.
bool biasestimation(const BiasParts& p, BiasState& b);

// One term's work record while it is estimated: the sums of each pass and the
// bracket of its size, the last estimates either side of its observed score.
struct BiasTermEstimate {
    double expectedsum = 0;     // the pass's expected score at the current size
    float information = 0;      // the first pass's model variance sum at size 0
    float smallestweight = 0;   // the first pass's smallest observation weight
    float possiblescore = 0;    // the largest score the term's observations allow
    float floorsize = 0;        // the last size whose expected score fell short of the observed
    float floorexpected = 0;    // its expected score; 0: no floor yet
    float ceilingsize = 0;      // the last size whose expected score reached the observed
    float ceilingexpected = 0;  // its expected score; 0: no ceiling yet
};

// The secant step of one term after the first iteration: the new size from
// its bracket, the current size B, the observed score O and expected score E
// at B. `minpositive` is the floor of the logarithm arguments.
float biassecant(const BiasTermEstimate& term, float observed, float expected, float current, float minpositive);

}  // namespace kelvor
