#pragma once
// The model curves of one item over the measure grid, every curve of the item
// graphs in one pass: category probabilities, expected score, cumulative
// probabilities, information, category information, conditional
// probabilities and the cumulative pairs of the Thurstone plot. Templates on
// the stored precision, as the category probabilities are: each value is
// worked in double and rounded once to `Stored` where the program stores it,
// and the running cumulative is kept in `Stored`. Each program keeps its own
// storage (a row per grid point or a row per curve) and hands in where a
// value goes.
#include <concepts>
#include <cstdint>
#include <span>

#include "tools/graphs/model/categoryprobs.h"

namespace kelvor::graphmodel {

// The measure grid: point i (from 1) lies at low + (i − 1)·step axis units,
// with `units` axis units to the logit.
struct MeasureGrid {
    double step = 0;
    double low = 0;
    double units = 1;
};

// The measure in logits at grid point `point`, in the stored precision.
template <std::floating_point Stored>
Stored gridMeasure(const MeasureGrid& grid, std::int64_t point) {
    return Stored((double(point - 1) * grid.step + grid.low) / grid.units);
}

// The x a measure is drawn at: in axis units, moved by `shift` axis units.
inline double gridX(const MeasureGrid& grid, double measure, double shift) { return grid.units * measure + shift; }

// The curve kinds of the item graphs, as numbered in both programs' grids.
// Kind k's values for categories 0.. go to index low[k] + category; the
// Thurstone pairs put the cumulative of category c at low[7] + 2c and its
// complement after it; x goes to index 1.
enum CurveKind : int {
    kProbabilityCurves = 1,
    kExpectedCurve = 2,
    kCumulativeCurves = 3,
    kInformationCurve = 4,
    kCategoryInformationCurves = 5,
    kConditionalCurves = 6,
    kThurstonePairs = 7,
};

// The largest information and category information over the grid, never
// below 1 and not yet rounded up.
template <std::floating_point Stored>
struct CurveTops {
    Stored information = 1;
    Stored categoryInformation = 1;
};

// Where the curves go and what they are drawn from.
template <std::floating_point Stored, typename Low>
struct CurveLayout {
    std::int64_t points = 0;  // grid points 1..points
    const Low& low;           // low[k]: the first index of curve kind k
    bool thurstonePairs = true;
    double bottom = 0;  // the item's bottom category, added to its expected score
    Stored shift = 0;   // x moved by this many axis units
};

// The curves of `item` up to its top category at every grid point: put(point, index, value) stores
// one value of point `point` at index `index` of the program's grid.
template <std::floating_point Stored, std::integral Status, typename Low, typename Put>
CurveTops<Stored> itemCurves(const ItemScale<Stored, Status>& item, const MeasureGrid& grid,
                             const CurveLayout<Stored, Low>& layout, Stored exponentLimit,
                             std::span<double> probabilities, const ArithmeticRules& rules, Put put) {
    CurveTops<Stored> tops;
    const int top = item.top;
    const auto& low = layout.low;
    // A vector too short for the top reads as 0 (a file that sized none).
    auto probability = [&](int k) {
        return std::size_t(k) < probabilities.size() ? probabilities[std::size_t(k)] : 0.0;
    };
    for (std::int64_t i = 1; i <= layout.points; ++i) {
        const Stored measure = gridMeasure<Stored>(grid, i);
        const ModelScore score = modelScore(item, measure, exponentLimit, probabilities, rules);
        const double v = score.variance;
        if (Stored(v) > tops.information) tops.information = Stored(v);
        put(i, 1, Stored(gridX(grid, measure, layout.shift)));
        Stored cumulative = 0;
        for (int k = 0; k <= top; ++k) {
            const double pk = probability(k);
            put(i, low[kProbabilityCurves] + k, Stored(pk));
            if (k < top) {
                const double above = probability(k + 1);
                cumulative = Stored(cumulative + pk);
                put(i, low[kCumulativeCurves] + k, cumulative);
                if (layout.thurstonePairs) {
                    put(i, low[kThurstonePairs] + 2 * k, cumulative);
                    put(i, low[kThurstonePairs] + 2 * k + 1, Stored(1 - cumulative));
                }
                put(i, low[kConditionalCurves] + k, Stored(pk == 0 || above == 0 ? -1.0 : above / (above + pk)));
            }
            const Stored information = Stored(pk * v);
            if (information > tops.categoryInformation) tops.categoryInformation = information;
            put(i, low[kCategoryInformationCurves] + k, information);
        }
        put(i, low[kExpectedCurve], Stored(layout.bottom + score.expected));
        put(i, low[kInformationCurve], Stored(v));
    }
    return tops;
}

}  // namespace kelvor::graphmodel
