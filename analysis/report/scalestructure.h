#pragma once
// Table 8's scale-structure bar chart: the category zones by mode, median
// and mean under one measure axis.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/report/table8axis.h"
#include "analysis/report/table8measures.h"

namespace kelvor {

struct ModelArrays;

// The response code shown for each category 0..top: the lowest code of the
// scale that maps to it, -1 when none does (codes 0..highest).
std::vector<std::int32_t> lowestcodes(const ModelArrays& r, std::int32_t scale, std::int16_t top, std::int32_t highest);

// One bar row: caption, ":<", dashes from position 9 to 9 + width, ">".
// Zone starts for categories 1..top, the peak marks 0..top; `modalonly`
// shows only the categories that are ever the most probable. With a
// `reversed` user scale the zones run from the top category down, left to
// right: the zone start of category k is then its right end.
std::string structurebar(const std::string& caption, const ScaleAxis& axis, const std::vector<float>& zonestarts,
                         const std::vector<std::int16_t>& modal, bool modalonly, const std::vector<float>& peaks,
                         std::int16_t top, const std::vector<std::int32_t>& codes, bool reversed = false);

// The lines of the whole chart for scale `scale` (definition column
// `definition`, -1 for none) over the Table 8 range `curvelow`..`curvehigh`;
// `reversed` for a negative user scale.
std::vector<std::string> scalestructurelines(const ModelArrays& r, float curvelow, float curvehigh,
                                             std::int32_t definition, std::int32_t scale, std::int16_t top,
                                             const StructureMeasures& m, std::int32_t highest, bool reversed);

}  // namespace kelvor
