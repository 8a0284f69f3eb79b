/*
 * Connects the run's model arrays to the plain kernel routines of the same names. Each function
 * looks up the scale row, tables or element entries and passes them on, the argument types
 * choosing the kernel overload. Indexes are checked here, before the arrays are read.
 */
#include "analysis/core/modelkernel.h"

namespace kelvor {

ScaleRow scalerow(const ModelArrays& a, std::int32_t scale) {
    ScaleRow row;
    if (scale < 0) return row;
    const auto s = static_cast<std::size_t>(scale);
    // The two arrays are checked separately, so a scale present in only one of them still gets
    // that half of its row; the other half keeps its default.
    if (s < a.scaleparam.size()) row.param = a.scaleparam[s];
    if (s < a.catstatus.size()) row.status = a.catstatus[s];
    return row;
}

CategoryTables categorytables(ModelArrays& a) {
    return CategoryTables{a.catprob, a.catexpcount, a.catcumvar, a.scaleoffset};
}

float catprobs(ModelArrays& a, float hardware, std::int32_t scale, ScaleKind type, std::int16_t top, float measure) {
    return catprobs(scalerow(a, scale), type, top, measure, hardware, a.catprob);
}

void currentprobs(Observation& obs, ModelArrays& a, float hardware) {
    // The scale comes from the observation itself, so obs.curscale must be set before the call.
    currentprobs(obs, scalerow(a, obs.curscale), hardware, a.catprob);
}

void residualterms(Observation& obs, ModelArrays& a, bool accumulate) {
    CategoryTables t = categorytables(a);
    residualterms(obs, t, accumulate);
}

void categoryexpect(Observation& obs, ModelArrays& a, float hardware, float minexp, FitPassSums& sums,
                    WeightedSummary& summary, bool accumulate) {
    CategoryTables t = categorytables(a);
    categoryexpect(obs, scalerow(a, obs.curscale), t, hardware, minexp, sums, summary, accumulate);
}

StepResult measurestep(const StepSettings& settings, ModelArrays& a, std::int16_t f, std::int32_t e,
                       double shiftedsum) {
    if (f < 0 || e < 0) return {};
    const auto facet = static_cast<std::size_t>(f);
    const auto slot = static_cast<std::size_t>(e);
    // `positive` is indexed by facet, the other two by element slot. All three must cover their
    // index, or the default StepResult comes back.
    if (facet >= a.positive.size() || slot >= a.elemstats.size() || slot >= a.elemmeasure.size()) return {};
    return measurestep(settings, a.elemstats[slot], shiftedsum, a.positive[facet], a.elemmeasure[slot]);
}

}  // namespace kelvor
