#pragma once
// Rating-scale set-up and category recount: each scale's starting counts,
// category numbering, category statuses and parameters (with the values and
// anchors of its Rating (or partial credit) scale= definition), and the
// recount that closes the gaps in the numbering of the categories observed.
#include <cstdint>

#include "analysis/kernel/scalekind.h"

namespace kelvor {

struct Analysis;
struct ModelArrays;

// The set-up of every scale 0..nscales. `uscale` (Uscale=) turns user units
// into logits.
void scaleinit(ModelArrays& m, float uscale);

// The recount of scale s: type is the model type of the scale, keep its
// modelkeep flag (-1 keeps unobserved intermediate categories). Returns true
// when the top category changed, so that the next pass must recount.
bool categoryrecount(ModelArrays& m, std::int32_t s, ScaleKind type, std::int16_t keep);

// The type and keep flag of the scale's Model= statement; false for a scale
// without one.
bool scalemodeltype(const ModelArrays& m, std::int32_t s, ScaleKind& type, std::int16_t& keep);

}  // namespace kelvor
