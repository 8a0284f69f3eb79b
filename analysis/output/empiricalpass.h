#pragma once
// The empirical curves of a Graphs-menu request: one pass over the stored
// observations, binned by measure for each graph item, for the test as a
// whole and for each category of each item.
#include <cstdint>
#include <vector>

namespace kelvor {

struct Analysis;
struct EstimationState;
struct FitState;
struct GraphData;
struct ModelArrays;
struct ModelTables;

// The scale of each graph item of entry `graphfacet`, index 0 unused: the
// scales in report order for 0, the scales of facet k's elements observed
// with one scale for k.
std::vector<std::int32_t> graphitemscales(const ModelArrays& m, const ModelTables& models, const FitState& fit,
                                          std::int32_t graphfacet);

// Fills the empirical results of `g` for entry `graphfacet` from one pass
// over the observations (those used for estimation). The observation range
// is widened in place when it is not wider than its low. A stop during the
// pass leaves `g` as it was; a pending error is reported and builds nothing.
void fillempirical(Analysis& a, GraphData& g, std::int32_t graphfacet);

// Empty empirical results for entry `graphfacet` (no empirical curves),
// after the same widening of the observation range.
void graphsetup(EstimationState& est, const ModelArrays& m, const ModelTables& models, const FitState& fit,
                GraphData& g, std::int32_t graphfacet);

}  // namespace kelvor
