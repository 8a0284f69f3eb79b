#pragma once
// The fit pass after the estimation: one pass over every stored observation
// that sums, per element, the fit, information, displacement, discrimination,
// point-measure and fair-score terms, and fills the response rows of Table 5,
// the category sums and the running residual summary. Then each element's
// sums become its final statistics.
#include <cstdint>
#include <string>

namespace kelvor {

struct DiscSums;
struct ElementStats;
struct EstimationState;
struct FitState;
struct LabelsState;
struct ModelArrays;
struct PassParts;
struct PtMeasureSums;
struct Settings;
struct UnexpectedList;
struct WeightedSummary;

// Zeroes the category sums of the rating scales and the fit sums of every
// element with a status, makes maximum scores non-negative and sets each
// facet's label width (0 for a facet with no element to show).
void fitreset(const Settings& s, ModelArrays& m, EstimationState& est);

// Clears the pass sums and sizes the per-element work tables; prepares the
// unexpected-response list when T4MAX= is positive.
void fitpassstart(const Settings& s, const ModelArrays& m, FitState& fs, EstimationState& est, UnexpectedList& list);

// One datum into the response row of its status (row = status + 10, held to
// the table): count, running mean and sum of squared deviations.
void addresponsedatum(FitState& fs, std::int16_t status, std::int16_t datum);

// What the fit pass fills besides the arrays and the estimation's sums.
struct FitTargets {
    FitState& fit;
    WeightedSummary& responses;  // the response set of Tables 5 and 11
    UnexpectedList& unexpected;  // Table 4's candidates
    LabelsState& labels;         // Esubtotals=
};

// The loop over the stored observations, from `startpass` on. False when
// the run stops (a stop request or "Failure (14)!").
bool fitpass(const PassParts& p, const FitTargets& to);

// What the finalization of one element needs besides its own record.
struct ElementFitInputs {
    std::int16_t status = 0;
    float minexp = 0;
    bool whexact = false;       // WHexact=Y
    bool realse = false;        // Standard errors=Real
    bool keepbiserial = false;  // Pt-biserial=Y or I: the point-biserial stays
};

// One element's sums into its statistics: mean-squares, standardized fit and
// their degrees of freedom, displacement, discrimination, point-measure
// correlations and the model or real standard error.
void elementfit(ElementStats& s, const PtMeasureSums& pm, const DiscSums& d, const ElementFitInputs& in);

// elementfit for every element slot, from the last down.
void fitfinalize(const Settings& s, ModelArrays& m, const FitState& fs, const EstimationState& est);

}  // namespace kelvor
