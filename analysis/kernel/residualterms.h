#pragma once
// Per-observation model moments: variance, kurtosis and residuals of the
// current observation, and the category statistics of the fit pass.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/kernel/catprobs.h"
#include "analysis/kernel/observation.h"
#include "analysis/kernel/runningstats.h"

namespace kelvor {

// Sums of the fit pass, zeroed by the caller before the pass.
struct FitPassSums {
    // Per scale and category, six sums: 0 mean measure of the observations
    // in the category, 1 sum of weight x z^2, 2 its expected value, 3 the
    // model-expected mean measure, 4 total expected weight, 5 total weight.
    std::vector<std::vector<std::array<double, 6>>> catstats;
    // Sum of weights and sum of weight x z^2 over the pass.
    std::array<double, 2> fitsums{};
};
// The model's category tables that the per-observation routines read and
// add to: the probability vector catprobs fills, the expected counts and
// cumulative variances per scale and category, and each scale's offset of the
// reported category.
struct CategoryTables {
    std::vector<float>& catprob;
    std::vector<std::vector<double>>& catexpcount;
    std::vector<std::vector<double>>& catcumvar;
    const std::vector<std::int16_t>& scaleoffset;
};

// Dimensions catstats to scales 0..nscales and categories 0..maxcatcode and
// clears every sum.
void sizecatstats(FitPassSums& sums, std::int32_t nscales, std::int16_t maxcatcode);

// After currentprobs: the model variance, kurtosis and residual values of the
// observation. With `accumulate` set and a usable observation (obsstatus 1)
// it also adds to catexpcount and (rating scales) catcumvar.
void residualterms(Observation& obs, CategoryTables& t, bool accumulate);

// The per-observation step of a fit pass: probabilities, residual terms, the
// standardized residual, the category statistics (when accumulating), the
// reported category numbering and the weighted residual summary. The caller
// offers the observation to the unexpected-response list afterwards, and
// skips the call altogether while the run is stopping.
void categoryexpect(Observation& obs, const ScaleRow& scale, CategoryTables& t, float hardware, float minexp,
                    FitPassSums& sums, WeightedSummary& summary, bool accumulate);

// categoryexpect in three steps, for a pass that computes its observations
// on several threads and adds them up in record order on one:
// categoryterms computes everything the observation itself takes (no sum
// changes) and returns how many leading places of catprob the sums read;
// categorysums adds a usable observation to the category tables and
// statistics, with `e` its expected score before the reported numbering,
// `p` those leading places and `bound` catprob's full size;
// reportedcategory sets the reported numbering and the summary's values.
std::size_t categoryterms(Observation& obs, const ScaleRow& scale, std::span<float> catprob, float hardware,
                          float minexp, bool accumulate);
void categorysums(const Observation& obs, float e, std::span<const float> p, std::size_t bound, CategoryTables& t,
                  FitPassSums& sums);
void reportedcategory(Observation& obs, const std::vector<std::int16_t>& scaleoffset);

}  // namespace kelvor
