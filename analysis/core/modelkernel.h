#pragma once
// The numeric kernel's routines on the run's model arrays: each picks its
// scale row and tables from the arrays and calls the plain routine.
#include <cstdint>

#include "analysis/kernel/catprobs.h"
#include "analysis/kernel/measurestep.h"
#include "analysis/kernel/residualterms.h"
#include "analysis/state/arrays.h"

namespace kelvor {

// Row s of scaleparam and catstatus (empty when s is outside the tables).
ScaleRow scalerow(const ModelArrays& a, std::int32_t scale);
// The category tables of the arrays.
CategoryTables categorytables(ModelArrays& a);

// catprobs on the analysis tables, filling a.catprob.
float catprobs(ModelArrays& a, float hardware, std::int32_t scale, ScaleKind type, std::int16_t top, float measure);
// currentprobs on the analysis tables.
void currentprobs(Observation& obs, ModelArrays& a, float hardware);
// residualterms and categoryexpect on the analysis tables.
void residualterms(Observation& obs, ModelArrays& a, bool accumulate);
void categoryexpect(Observation& obs, ModelArrays& a, float hardware, float minexp, FitPassSums& sums,
                    WeightedSummary& summary, bool accumulate);

// The measure step for element slot e of facet f in the analysis tables; a
// slot or facet outside the tables gets no step.
StepResult measurestep(const StepSettings& settings, ModelArrays& a, std::int16_t f, std::int32_t e, double shiftedsum);

}  // namespace kelvor
