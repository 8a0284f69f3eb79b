#pragma once
// Small steps of the last phase: output names made absolute, and the bias
// selections of the Model= statements.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

struct ModelArrays;

// A relative name (no "/") with the current folder before it.
std::string absoluteoutput(const std::string& name, const std::string& currentfolder);

// The facets of each distinct bias selection: per Model= statement the
// facets of its "B" terms, each once and in ascending order; a statement
// with the same "B" positions as an earlier one, or with fewer than two
// facets, gives none.
std::vector<std::vector<std::int16_t>> biasselections(const ModelArrays& m);

}  // namespace kelvor
