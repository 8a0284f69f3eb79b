#pragma once
// Significance of t statistics: the two-sided probability of Student's t and
// the Welch-Satterthwaite degrees of freedom of a difference of two estimates.
// Double precision inside, singles in and out.
namespace kelvor {

// The two-sided probability of |t| or more under Student's t with df degrees
// of freedom; 0 when df < 1. A df that is not whole takes the series of the
// whole numbers nearest to it (halves to even).
float tprobability(float t, float df);

// q1, q2 the squared standard errors and c1, c2 the counts of two estimates.
// Sets df to the whole part of the Welch-Satterthwaite degrees of freedom
// (0 when a count is 1 or less or both variances are 0) and returns
// tprobability(t, df).
float welchtest(float t, float& df, float c1, float c2, float q1, float q2);

}  // namespace kelvor
