/*
 * Samples the category probability and expected score curves of the rating scales. curverange must
 * run first: it goes through all scales in use and finds the common logit range and the largest
 * top category. curvegrid then takes that range and evaluates one scale at evenly spaced points,
 * while headingcodes uses only the largest top to label the probability columns. Scales are
 * addressed by their position in scaleorderlist, and one with a top of 0 or less adds nothing.
 */
#include "analysis/output/curvegrid.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/core/modelkernel.h"
#include "analysis/core/userunits.h"
#include "analysis/kernel/probsearch.h"
#include "analysis/report/fixedwidth.h"
#include "analysis/report/table8axis.h"
#include "analysis/report/table8scale.h"
#include "analysis/state/arrays.h"
#include "analysis/state/modeltablesstate.h"
#include "analysis/state/settings.h"
#include "common/tablecells.h"

namespace kelvor {

namespace {

constexpr std::int32_t kPoints = 1000;

// At least 306 entries, or 2 * top + 2 when that is more: a top of 152 still needs 306, a top of
// 200 needs 402.
std::vector<float> probabilityvector(std::int16_t top) {
    return std::vector<float>(
        std::max<std::size_t>(306, static_cast<std::size_t>(std::max<std::int16_t>(top, 1)) * 2 + 2), 0.0f);
}

}  // namespace

CurveRange curverange(const ModelArrays& r, const ModelTables& models, const Settings& s) {
    CurveRange range;
    for (std::int32_t p = 1; p <= models.scaleinuse; ++p) {
        const Table8Scale t = table8scale(r, cell(r.scaleorderlist, p, std::int32_t{-1}));
        if (t.top <= 0) continue;
        range.maxtop = std::max(range.maxtop, t.top);
        std::vector<float> catprob = probabilityvector(t.top);
        const ScaleRow row = scalerow(r, t.scale);
        // x goes in as an expected score and comes back as the measure where the scale reaches it;
        // `probability` is filled by the call but not used here.
        float x = 0.1f, probability = 0;
        scoremeasure(row, t.kind, t.top, x, probability, s.hardware, catprob);
        // A result that is not finite is left out instead of spoiling the range. As low and high
        // both start at 0, the range holds 0 whatever the scales give.
        if (std::isfinite(x)) range.low = std::min(range.low, x);
        // x has to be set again, since the first call replaced the score with a measure.
        x = static_cast<float>(t.top) - 0.1f;
        scoremeasure(row, t.kind, t.top, x, probability, s.hardware, catprob);
        if (std::isfinite(x)) range.high = std::max(range.high, x);
    }
    return range;
}

std::vector<CurvePoint> curvegrid(const ModelArrays& r, const Settings& s, std::int32_t position,
                                  const CurveRange& range) {
    const Table8Scale t = table8scale(r, cell(r.scaleorderlist, position, std::int32_t{-1}));
    std::vector<CurvePoint> rows;
    if (t.top <= 0) return rows;
    const float umean = s.umean, uscale = userscale(s.uscale);
    // The ends in user units, the low one first (a reversed user scale
    // turns them), then widened to whole units.
    float low = usermeasure(s, range.low), high = usermeasure(s, range.high);
    if (low > high) std::swap(low, high);
    const ScaleAxis axis = scaleaxis(std::floor(low), std::ceil(high), kPoints);
    const std::vector<std::int32_t> codes = curvecodes(r, t);
    const ScaleRow row = scalerow(r, t.scale);
    std::vector<float> catprob = probabilityvector(t.top);
    // One more than the width, because both ends of the axis are sampled.
    rows.reserve(static_cast<std::size_t>(axis.width) + 1);
    for (std::int32_t i = 0; i <= axis.width; ++i) {
        CurvePoint point;
        point.scale = position;
        // Goes from user units back to logits: with umean 50 and uscale 10, the grid value 60
        // becomes 1 logit. Multiplying by i, instead of adding a step each time, keeps rounding
        // errors from piling up.
        point.measure = (static_cast<float>(axis.lo) + static_cast<float>(i) * axis.plotunit - umean) / uscale;
        const float e = catprobs(row, t.kind, t.top, point.measure, s.hardware, catprob);
        // e counts from the bottom category as 0. With codes 1, 2, 3 and e = 1.4, the expected
        // value is 2.4 and the expected code is that of category 1, namely 2; the clamp keeps the
        // rounded index within the scale's codes.
        point.expected = e + static_cast<float>(cell(codes, 0));
        point.expectedcode = cell(codes, std::clamp<std::int32_t>(roundinteger(e), 0, t.top));
        // catprob is longer than the scale needs, so only entries 0..top are copied.
        point.probability.assign(catprob.begin(), catprob.begin() + t.top + 1);
        rows.push_back(std::move(point));
    }
    return rows;
}

std::vector<std::int32_t> headingcodes(const ModelArrays& r, std::int16_t maxtop) {
    std::vector<std::int32_t> codes(static_cast<std::size_t>(std::max<std::int16_t>(maxtop, 0)) + 1, 0);
    const std::vector<std::int32_t> own = curvecodes(r, table8scale(r, 0));
    for (std::size_t k = 0; k < codes.size() && k < own.size(); ++k) codes[k] = own[k];
    // Columns beyond scale 0's own codes are still 0 and get the next number up: codes 1, 2, 3
    // with a maxtop of 4 become 1, 2, 3, 4, 5. A repeated code is raised in the same way, so no
    // two columns share a heading.
    for (std::size_t k = 1; k < codes.size(); ++k)
        if (codes[k] <= codes[k - 1]) codes[k] = codes[k - 1] + 1;
    return codes;
}

}  // namespace kelvor
