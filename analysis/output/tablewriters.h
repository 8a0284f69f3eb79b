#pragma once
// The score and residual tables as an SPSS file takes them: the variables
// and cases of the statport work file.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/output/statportfile.h"

namespace kelvor {

struct LabelsState;
struct ModelArrays;
struct Settings;
struct StorePass;

// The score variables of the run's settings for the facets whose position in
// `selection` holds "1".
std::vector<StatportVariable> scorespssvariables(const Settings& s, const ModelArrays& m, const LabelsState& labels,
                                                 const std::string& selection);
// One case per listed element of those facets, in the variables' order:
// numbers with four decimals or whole, labels as held. QM= and CSV= are set
// aside in `s` for the rows and restored.
std::vector<std::vector<std::string>> scorespssrows(Settings& s, ModelArrays& m, const std::string& selection);

// The residual variables of Residual selection= over the active positions.
std::vector<StatportVariable> residualspssvariables(const ModelArrays& m, const std::string& residualfields);
// One case per observation of the response selection (see
// residualselected), in the variables' order: numbers with four decimals,
// labels without quote marks.
std::vector<std::vector<std::string>> residualspssrows(const StorePass& pass, std::int32_t selection);

// The selection of every facet: "1" at each place.
std::string allfacets(const ModelArrays& m);

}  // namespace kelvor
