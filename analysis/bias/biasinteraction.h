#pragma once
// One bias/interaction analysis from start to end: the terms of the chosen
// facets, their estimation (Table 9), fit (Table 11), summary charts
// (Table 12), reports (Table 13), pairwise contrasts (Table 14) and, when the
// selection asks for them, the spreadsheet plots.
#include <functional>
#include <string>

#include "analysis/bias/biasstate.h"
#include "analysis/bias/pairwisereport.h"

namespace kelvor {

struct Analysis;
struct BiasPass;

// Runs the analysis for `selection` with the arrangement codes `codes`
// (Arrange= or the dialog's). Returns early when the run stops or an error
// is pending; messages such as "No bias terms found" end it normally.
void biasinteraction(Analysis& a, const BiasSelection& selection, const std::string& codes);

// Runs `pass` over the run's store and arrays, then ends its bar: the key
// poll, the rest of the progress marks and "<". False when the run stops.
bool biasrunpass(Analysis& a, const std::function<bool(const BiasPass&)>& pass);

// Writes the bias-plot file (biasplotfile) to a new temporary file and
// starts the chart builder with it, recording the process. Returns the
// file's path ("" when nothing was written).
std::string biasplots(Analysis& a, const BiasState& b, bool plot13, bool plot14);

}  // namespace kelvor
