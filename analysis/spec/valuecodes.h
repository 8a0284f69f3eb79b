#pragma once
// Value codes of the keyword language: scale types and table arrangements,
// and the reading of a leading number.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/kernel/scalekind.h"
#include "common/numbertext.h"

namespace kelvor {

// Scale type text (R, Rn, Bn, D, M, P) to its type and count: R rating scale
// (ratingscale, highest category n, `defaultcount` when n is absent or 0), Bn
// binomial trials (binomialtrials, n > 0), D dichotomous (binomialtrials, 1),
// M missing (missing, -1), P Poisson (poissoncounts, 255). Returns 0, or error 6 for another letter, a number below 0
// or above `limit`, or B without trials.
int scaletypecode(const std::string& text, ScaleKind& type, std::int16_t& count, std::int16_t defaultcount,
                  std::int16_t limit);

// Arrange= values (fields 1..splitlast) to the code list: per value an optional
// facet number and letters of A, F, M, N, P (either case), always with an N,
// joined by ",". Returns 0, or error 32 for another character.
int arrangeparse(std::string& result, const std::vector<std::string>& fields, std::int32_t splitlast);

// Halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
double roundhalfeven(double value);

}  // namespace kelvor
