#pragma once
// One bias/interaction analysis from start to end: the terms of the chosen
// facets, their estimation (Table 9), fit (Table 11), summary charts
// (Table 12), reports (Table 13), pairwise contrasts (Table 14) and, when the
// selection asks for them, the spreadsheet plots.
#include <string>

#include "analysis/bias/biasstate.h"
#include "analysis/bias/pairwisereport.h"

namespace kelvor {

struct BiasParts;

// Runs the analysis for `selection` with the arrangement codes `codes`
// (Arrange= or the dialog's). Returns early when the run stops or an error
// is pending; messages such as "No bias terms found" end it normally.
void biasinteraction(const BiasParts& p, const BiasSelection& selection, const std::string& codes);

}  // namespace kelvor
