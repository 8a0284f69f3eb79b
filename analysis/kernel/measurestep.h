#pragma once
// One element's step in the estimation iterations and the control of the
// step size, with the per-observation sums the step rests on.
#include <cstdint>
#include <vector>

#include "analysis/kernel/elementstats.h"

namespace kelvor {

// The run values a measure step reads.
struct StepSettings {
    float xtreme = 0.3f;      // Xtreme= first value: score adjustment per unit of weight
    float newtonstep = 0;     // Newton= of this iteration; 0 the secant step
    float stepfactor = 1;     // damping of the secant step
    float shiftdelta = 0.5f;  // measure shift of the secant step's second expected score
    float minexp = 0;         // e^-Hardware, the floor of logarithm arguments
    bool prox = true;         // the PROX iterations; false the JMLE ones
};

struct StepResult {
    float step = 0;
    float residual = 0;  // JMLE: adjusted observed minus expected score
    float share = 0;     // JMLE: residual per unit of the largest possible score
};

// The change of one element's measure from its sums of the last pass.
// `shiftedsum` is the element's expected score at the measure shifted down by
// shiftdelta; `positive` is -1 for a positively oriented facet. In PROX an
// element with an anchor or preset value (or no PROX weight) gets that value
// in `elemmeasure` and no step.
StepResult measurestep(const StepSettings& settings, const ElementStats& stats, double shiftedsum,
                       std::int16_t positive, float& elemmeasure);
// What stepadapt keeps from one iteration to the next: the previous
// iteration's largest logit change and largest score residual.
struct StepAdaptMemory {
    float logitchange = 0;
    float scoreresidual = 0;
};
// Adapts the step factor from the 11th iteration on and then remembers this
// iteration's maxima. Called once per iteration when Newton= is 0.
void stepadapt(StepAdaptMemory& kept, std::int32_t iterationcount, float maxlogitchange, float maxscoreresidual,
               float& stepfactor);

// Adds one observation to an element's observed sums: weight w, largest
// possible weighted score maxw, weighted observed category obsw; a reversed
// position counts maxw - obsw.
void elemaccumulate(ElementStats& record, std::int16_t datum, float w, float maxw, float obsw, bool reversed);

// Keeps each element's count and score before any element is set aside.
void firstpasscopy(std::vector<ElementStats>& elemstats);

}  // namespace kelvor
