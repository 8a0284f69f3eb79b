#pragma once
// Table 8's probability curves and expected-score ogive as character plots.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/kernel/scalekind.h"

namespace kelvor {

struct ModelArrays;
struct Settings;
struct ScaleRow;
struct ScaleAxis;

// Plot rows, top row first, without the left margin and frame: the
// probability plot (21 rows) and the ogive (its height by the top category).
std::vector<std::string> probabilitygrid(const ScaleRow& scale, ScaleKind kind, std::int16_t top,
                                         const std::vector<std::int32_t>& codes, const ScaleAxis& axis, float uscale,
                                         float hardware);
std::vector<std::string> ogivegrid(const ScaleRow& scale, ScaleKind kind, std::int16_t top,
                                   const std::vector<std::int32_t>& codes, const ScaleAxis& axis, float uscale,
                                   float hardware);
// The ogive's height: whole rows per score point, at most 20.
std::int32_t ogiveheight(std::int16_t top);

// The lines of both plots for scale `scale` over the range curvelow..curvehigh
// (Table 8's), frames in the settings' table format; none when `top` < 1.
std::vector<std::string> probabilitycurvelines(const Settings& s, const ModelArrays& m, float curvelow, float curvehigh,
                                               std::int32_t scale, ScaleKind kind, std::int16_t top,
                                               std::int32_t highest);

}  // namespace kelvor
