/*
 * Reads one rating scale's facts out of the analysis tables into a Table8Scale and translates
 * between response codes and category positions. table8scale fills the record that curvecodes and
 * categorycode take. Both branch on its kind: for binomial trials and Poisson counts the category
 * number is its own code, and for other kinds the code comes from the scale's catmap.
 */
#include "analysis/report/table8scale.h"

#include <algorithm>

#include "common/tablecells.h"

namespace kelvor {

Table8Scale table8scale(const ModelArrays& r, std::int32_t scale) {
    Table8Scale t;
    t.scale = scale;
    t.top = cell(r.scaletop, scale);
    t.bottom = cell(r.scaleoffset, scale);
    t.statement = cell(r.scalemodel, scale, std::int32_t{-1});
    t.instance = cell(r.scaleinstance, scale, std::int32_t{-1});
    // The statement found above is the index for both the kind and the definition, so it has to be
    // read first.
    t.kind = cell(r.modeltype, t.statement);
    t.definition = cell(r.modeldefinition, t.statement, std::int32_t{-1});
    // A number past the end of ratingscales counts as no definition.
    if (t.definition >= static_cast<std::int64_t>(r.ratingscales.size())) t.definition = -1;
    return t;
}

std::int16_t categoryposition(const ModelArrays& r, std::int32_t scale, std::int32_t code) {
    if (scale < 0 || static_cast<std::size_t>(scale) >= r.catmap.size()) return -1;
    return cell(r.catmap[static_cast<std::size_t>(scale)], code, std::int16_t{-1});
}

std::int32_t highestcode(const ModelArrays& r, std::int32_t scale) {
    if (scale < 0 || static_cast<std::size_t>(scale) >= r.catdatacount.size()) return 0;
    const auto size = static_cast<std::int32_t>(r.catdatacount[static_cast<std::size_t>(scale)].size());
    // With 6 counts and maxdatacode 4 this gives 4; an empty table gives 0, not -1.
    return std::max(std::min<std::int32_t>(size - 1, std::max<std::int32_t>(r.maxdatacode, 0)), 0);
}

std::vector<std::int32_t> highestcodes(const ModelArrays& r, std::int32_t scale, std::int16_t top,
                                       std::int32_t highest) {
    std::vector<std::int32_t> codes(static_cast<std::size_t>(std::max<std::int16_t>(top, 0)) + 1, 0);
    for (std::int32_t code = 0; code <= highest; ++code) {
        const std::int16_t k = categoryposition(r, scale, code);
        // Codes 0..3 at positions 0, 1, 1, 2 with top 2 give {0, 2, 3}; a code without a category
        // is skipped and does not end the scan.
        if (k > top) break;
        if (k >= 0) codes[static_cast<std::size_t>(k)] = code;
    }
    return codes;
}

std::vector<std::int32_t> curvecodes(const ModelArrays& r, const Table8Scale& t) {
    if (t.kind == ScaleKind::binomialtrials || t.kind == ScaleKind::poissoncounts) {
        std::vector<std::int32_t> codes(static_cast<std::size_t>(std::max<std::int16_t>(t.top, 0)) + 1);
        for (std::size_t k = 0; k < codes.size(); ++k) codes[k] = static_cast<std::int32_t>(k);
        return codes;
    }
    return highestcodes(r, t.scale, t.top, highestcode(r, t.scale));
}

std::int32_t lastcode(const std::vector<std::int16_t>& catmap, std::int16_t maxcategory, std::int32_t category) {
    std::int32_t found = -1;
    for (std::int32_t raw = 0; raw <= maxcategory && static_cast<std::size_t>(raw) < catmap.size(); ++raw)
        if (catmap[static_cast<std::size_t>(raw)] == category) found = raw;
    return found;
}

std::int32_t categorycode(const ModelArrays& r, const Table8Scale& t, std::int32_t k) {
    // Keeps a negative k from matching negative map entries in lastcode.
    if (k < 0) return -1;
    if (t.kind == ScaleKind::binomialtrials || t.kind == ScaleKind::poissoncounts)
        return k <= std::max<std::int32_t>(t.top, 0) ? k : -1;
    if (t.scale < 0 || static_cast<std::size_t>(t.scale) >= r.catmap.size()) return -1;
    return lastcode(r.catmap[static_cast<std::size_t>(t.scale)], r.maxcategory, k);
}

}  // namespace kelvor
