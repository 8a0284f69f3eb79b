#pragma once
// Fit statistics and significance: the standardized form of a mean-square,
// two-sided normal probabilities and chi-square probabilities.
namespace kelvor {

// From the denominator D (information or count), the variance term V and the
// numerator N: the mean-square N/D (held to +-9), its Wilson-Hilferty
// standardized value (held to +-9; plus a third of the model standard
// deviation when `whexact`, WHexact=Y) and the degrees of freedom 2D^2/V.
// With D <= 0 the mean-square is 1 and the zstd 0; with V <= 0 the zstd is 0;
// df is then left as it was.
void fitmeansquare(float d, float v, float n, float& zstd, float& meansquare, float& df, float minexp, bool whexact);

// The two-sided tail probability of the standardized value x (not the error
// function itself): 1 at 0, about .05 at 1.96. Call it as kelvor::erf.
float erf(float x);

// The upper-tail probability of a chi-square x with f degrees of freedom. A
// negative x is reset to 0 and f below 1 to 0 in the caller's variables; both
// give probability 1, as does x = 0.
float chisquareprob(double& x, double& f);

}  // namespace kelvor
