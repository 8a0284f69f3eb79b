#pragma once
// The text by which reports name a rating-scale instance: its statement's
// terms and scale term, with the labels of the elements it names.
#include <cstdint>
#include <string>

namespace kelvor {

struct ModelArrays;

// The terms of instance `model`'s statement in position order, then its scale
// term, joined by ","; a "#" term shows the instance's element number. When an
// element named has a label (other than its number text), "  ; " and the
// facet label, ": " and the element label of each, in position order, follow.
// Returns early with the text built so far when the run is stopping.
void modelcodes(const ModelArrays& r, std::string& text, std::int32_t model);

}  // namespace kelvor
