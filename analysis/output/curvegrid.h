#pragma once
// The model curves of every rating scale in use sampled on one grid: about
// 1000 points per scale, evenly spaced in user units over a range that holds
// 0 and every scale's expected scores from 0.1 to top - 0.1. The curve data
// file and the curve pages read these rows.
#include <cstdint>
#include <vector>

namespace kelvor {

struct ModelArrays;
struct ModelTables;
struct Settings;

struct CurveRange {
    float low = 0, high = 0;  // logits, relative to each scale's location
    std::int16_t maxtop = 0;  // largest top category of the scales in use
};

struct CurvePoint {
    std::int32_t scale = 0;          // position in the list of scales in use, from 1
    float measure = 0;               // logits, relative to the scale
    float expected = 0;              // expected score plus the bottom category's code
    std::int32_t expectedcode = 0;   // code of the category nearest the expected score
    std::vector<float> probability;  // categories 0..top of this scale
};

// The range of the scales in use (`scaleinuse` of the model tables).
CurveRange curverange(const ModelArrays& arrays, const ModelTables& models, const Settings& s);

// The rows of the scale at list position `position` (none for a top
// category of 0); at most 1001 of them.
std::vector<CurvePoint> curvegrid(const ModelArrays& arrays, const Settings& s, std::int32_t position,
                                  const CurveRange& range);

// The heading codes of the probability columns 0..maxtop: scale 0's codes,
// raised where needed so that they always increase.
std::vector<std::int32_t> headingcodes(const ModelArrays& arrays, std::int16_t maxtop);

}  // namespace kelvor
