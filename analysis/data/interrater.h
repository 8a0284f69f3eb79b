#pragma once
// Inter-rater agreement: how often two raters who rated the same thing gave
// the same category, observed and as the model expects. Two observations
// rate the same thing when they agree in the elements of every agreement
// facet; each pair of them from two different raters is one opportunity.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/state/interraterstate.h"

namespace kelvor {

class FailureSink;
class ObservationStore;
class PassControl;
struct ModelArrays;
struct Observation;
struct PassTables;
struct Settings;

// The element rows of the loaded observations at positions 1..width,
// observation numbers from 1.
struct AgreementRows {
    std::vector<std::int32_t> cells;
    std::int32_t width = 0;
    const std::int32_t* row(std::int32_t observation) const {
        return cells.data() + static_cast<std::size_t>(observation - 1) * static_cast<std::size_t>(width);
    }
};

// A table index that lies inside the table.
template <typename Table>
bool insidetable(const Table& table, std::int64_t index) {
    return index >= 0 && static_cast<std::uint64_t>(index) < table.size();
}

// What one loaded observation keeps for the matching.
struct AgreementObservation {
    std::int32_t model = 0;     // curinstance
    float weight = 0;           // obsweight
    std::int16_t category = 0;  // obscategory
    float measure = 0;          // obsmeasure
    std::int16_t status = 0;    // obsstatus
};

// The rater facet and the positions that decide which observations rate the same thing.
struct RaterFacet {
    std::int16_t facet = 0;
    std::int32_t position = 0;         // the raters' position
    std::int32_t first = 0, last = 0;  // the raters' element indexes
    std::vector<std::int16_t> flags;   // per position 0..npositions: -1 agreement, 1 the rater
    std::size_t raters() const { return static_cast<std::size_t>(last - first) + 1; }
};

// The loaded observations, numbered from 1 (entry 0 of each table unused):
// `order` lists the numbers, in agreement order once sorted.
struct LoadedRatings {
    std::vector<std::int32_t> order;
    std::vector<AgreementObservation> observations;
    AgreementRows rows;
    std::int32_t count() const { return static_cast<std::int32_t>(order.size()) - 1; }
};

// One rater's side of a pair: its observation, its rater (element index
// minus the facet's first) and, for an observation with a measure (status
// 1), its category probabilities up to its scale's top category.
struct RaterSide {
    AgreementObservation obs;
    std::int32_t rater = 0;
    std::int32_t top = 0;      // 0 unless status 1
    std::vector<float> probs;  // entries 0..top valid
};

// The internal error of a table index out of range at `step`.
void reportindexoutofrange(FailureSink& failures, int step);

// Computes the totals and the per-rater percentages for the facet named
// first in Inter-rater=. Sets that entry to 0 when they cannot be computed.
// A fast-forward request ends it early with partial sums. The pass over
// `store` evaluates with `t`; the statistics go to `ir`, the screen lines,
// marks and failures to `control`.
void interraterstats(Settings& settings, ObservationStore& store, ModelArrays& m, const PassTables& t,
                     InterRaterStats& ir, PassControl& control);

// -1 when the row of observation `first` is greater than that of `second` at
// the agreement positions (flags -1, compared from position 1 on), else 0.
std::int32_t agreementcompare(std::int32_t first, std::int32_t second, const AgreementRows& rows,
                              const std::vector<std::int16_t>& flags);
// One sift-down step of the heap order(lower..upper) from `root`.
void agreementsift(std::vector<std::int32_t>& order, std::int32_t root, std::int32_t lower, std::int32_t upper,
                   const AgreementRows& rows, const std::vector<std::int16_t>& flags);
// The steps of agreementsort for n observations: one per sift.
double agreementsortsteps(std::int32_t n);
// Heap sort of order(1..n), ascending by the rows at the agreement
// positions. `step` is called after every sift with the steps done; the sort
// ends, partly done, when it returns false.
void agreementsort(std::int32_t n, std::vector<std::int32_t>& order, const AgreementRows& rows,
                   const std::vector<std::int16_t>& flags, const std::function<bool(std::int64_t steps)>& step);

// The last place from `i` on in order(i..n) whose row agrees with that of
// order(i) at every agreement position: the end of one rated thing's group.
std::int32_t ratedgroupend(const std::vector<std::int32_t>& order, std::int32_t i, const AgreementRows& rows,
                           const std::vector<std::int16_t>& flags);
// Takes a loaded observation as one side of pairs, for the first rater of a
// pair as for the second: sets the current model and scale of `current` and,
// for status 1, its measure and the probabilities (the caller sets the
// rater). False after a table out of range, reported to `failures`.
bool takeraterside(Observation& current, ModelArrays& m, float hardware, FailureSink& failures, const PassTables& t,
                   const AgreementObservation& x, RaterSide& side);
// The probability that the two sides give the same category: from both
// sides' probabilities, from one side's at the other's category, or 1 or 0
// by the categories when neither has a measure.
float agreementprobability(const RaterSide& x, const RaterSide& y);
// One opportunity of sides `x` and `y` (their raters set), weighted by the
// mean of their weights: the expected agreement, and when their categories
// agree the exact agreement, added to the totals of `ir`, to both raters'
// sums and to both raters' `opportunities`.
void addraterpair(InterRaterStats& ir, std::vector<float>& opportunities, const RaterSide& x, const RaterSide& y);
// Turns the per-rater sums into percentages of each rater's opportunities.
void raterpercentages(InterRaterStats& ir, const std::vector<float>& opportunities);

}  // namespace kelvor
