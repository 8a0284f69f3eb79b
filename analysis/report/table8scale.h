#pragma once
// What Table 8 and the curve data file read of one rating scale in the
// analysis tables, with every index checked.
#include <cstdint>
#include <vector>

#include "analysis/state/arrays.h"

namespace kelvor {

struct Table8Scale {
    std::int32_t scale = -1;
    std::int16_t top = 0;  // highest category position
    ScaleKind kind = ScaleKind::ratingscale;
    std::int16_t bottom = 0;       // response code of category 0
    std::int32_t statement = -1;   // Models= statement
    std::int32_t instance = -1;    // rating-scale instance (for the model text)
    std::int32_t definition = -1;  // Rating (or partial credit) scale= column, -1 none
};

Table8Scale table8scale(const ModelArrays& r, std::int32_t scale);

// The category position of response `code`; -1 when it is not a category.
std::int16_t categoryposition(const ModelArrays& r, std::int32_t scale, std::int32_t code);

// The highest response code of the scale's count table.
std::int32_t highestcode(const ModelArrays& r, std::int32_t scale);

// The response code of each category 0..top: scanning codes 0..highest, the
// highest code of a category wins; a code above `top` ends the scan;
// categories no code reaches show 0.
std::vector<std::int32_t> highestcodes(const ModelArrays& r, std::int32_t scale, std::int16_t top,
                                       std::int32_t highest);

// The response code of each category 0..top as the curves name them: a
// count model's categories are the counts 0..top themselves, a rating
// scale's are its highestcodes.
std::vector<std::int32_t> curvecodes(const ModelArrays& r, const Table8Scale& t);

// The last of raw values 0..maxcategory that `catmap` maps to `category`;
// -1 when none is.
std::int32_t lastcode(const std::vector<std::int16_t>& catmap, std::int16_t maxcategory, std::int32_t category);

// The raw value of category k as the data give it: for the count models the
// count itself (their categories are not recoded), for a rating scale the
// last raw value mapped to it; -1 when none is.
std::int32_t categorycode(const ModelArrays& r, const Table8Scale& t, std::int32_t k);

}  // namespace kelvor
