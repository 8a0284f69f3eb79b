#pragma once
// Scorefile=, Graphfile= and Residualfile= at the end of a run: each builds
// its output request from the setting's name (its ending says the kind: a
// workbook, an SPSS file, an R workspace or plain text) and hands it to
// `carryout` (outputrequest.h), the same dispatch the request forms use.
#include <string>
#include <vector>

namespace kelvor {

struct Analysis;
struct ModelArrays;

// Graphfile= at the end of a run (name already absolute) by the kind its
// name asks for: plain curve data, a workbook, an SPSS file or an R workspace.
void graphfilekinds(Analysis& a);

// The files Scorefile= `setting` writes, as named: one SPSS file, or one
// file per facet with a label (a workbook's ".xlsx" name).
std::vector<std::string> scorefilenames(const ModelArrays& m, const std::string& setting);

// Scorefile= by its kind: one workbook, R workspace or text file per facet
// with a label; one SPSS file for all facets.
void scorefilekinds(Analysis& a);

// Residualfile= (name already absolute) by its kind.
void residualfilekinds(Analysis& a);

}  // namespace kelvor
