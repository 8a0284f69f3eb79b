#pragma once
// The model entry text of a rating-scale instance: the label of a scale in
// the iteration report.
#include <cstdint>
#include <string>

namespace kelvor {

struct ModelArrays;

// For each active position the statement's term and ",", then its scale
// field; a "#" term becomes the number of the instance's element there.
// The labels of the elements so named follow after "  ; " as
// "facet: label  " for each, the whole right-trimmed.
std::string modelcodes(const ModelArrays& m, std::int32_t instance);

}  // namespace kelvor
