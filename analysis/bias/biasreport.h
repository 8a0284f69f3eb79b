#pragma once
// Table 11, the summary of the fit pass's responses, and Table 13: every
// listed bias term with its elements and statistics, one sub-table per
// arrangement code that applies to the bias terms. Both write the Mean and
// S.D. rows and the reliability block of the main tables.
#include <string>
#include <vector>

#include "analysis/bias/biasstate.h"

namespace kelvor {

struct BiasParts;

// The arrangement parts that Table 13 uses: the comma-separated parts of
// `codes` up to the first empty one, those whose leading number is 0; "0mN"
// when none is.
std::vector<std::string> biasarrangements(const std::string& codes);

// Table 11: the Mean and S.D. rows of the fit pass's responses, their count
// and the split of the raw-score variance.
void biassummary(const BiasParts& p, const BiasState& b);

// Writes Table 13 for the terms of `b`. Nothing when no term is listed.
void biasreport(const BiasParts& p, const BiasState& b, const std::string& codes);

}  // namespace kelvor
