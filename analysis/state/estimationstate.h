#pragma once
// State of the estimation iterations (PROX, then JMLE) and of the subset
// connection they build. The estimation phase itself is `RunControl::estphase`,
// run-wide because the passes and the bias analysis read it too.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/kernel/measurestep.h"
#include "analysis/kernel/stallwatch.h"
#include "analysis/state/subsetstate.h"

namespace kelvor {

// Per element slot: two sums of the fit statistics and the expected score at
// the measure shifted down by shiftdelta (summed by the JMLE passes).
struct DiscSums {
    float expectedpsi = 0;  // sum of w E(psi), fit pass
    float psivariance = 0;  // sum of w Var(psi), fit pass
    double shiftedsum = 0;
};

// The heading state of one iteration report, set by `iterationheading`.
struct IterationLayout {
    bool biasmode = false;
    std::string columnhead;     // the report's heading line (residual heading or first boxed line)
    std::string residualhead;   // the residual column heading, always
    std::string columnpicture;  // frame picture of the report's layout
    std::string screenpicture;  // frame picture of the boxed layout on the screen
    std::string lineeditword;   // edit word of the per-facet summary line
    std::int32_t residualnamewidth = 27;
};

struct EstimationState {
    std::int32_t iterationcount = 0;
    std::int16_t recount = 0;  // -1: the next pass recounts the observed sums
    float newtonstep = 0;      // Newton= of this iteration; 0 the secant step

    // Largest values of the current iteration, compared by size, kept signed
    double maxscoreresidual = 0;
    float maxresidualshare = 0;  // score residual per score point
    float maxlogitchange = 0;
    double maxcatresidual = 0;
    float maxcatchange = 0;
    float maxrelresidual = 0;

    std::int16_t rangewarned = 0;           // "Warning (1)" shown in this iteration
    std::int16_t weightsused = 0;           // a weight other than 1 in the last recount pass
    float measurelow = 1, measurehigh = 0;  // obsmeasure range of the last JMLE pass

    std::int32_t priority = -2;      // current facet-priority level
    std::int32_t prioritysteps = 0;  // priority levels entered

    // Values of the loop that the facet update and the pass share
    bool firstpass = false;     // until the end of the first iteration
    bool switchtojmle = false;  // leave PROX at the next iteration
    bool usableseen = false;    // the last recount pass met a usable observation
    bool iterate = false;       // another iteration is wanted at this level
    std::string floatmarks;     // "U" at each facet left floating by its last update

    std::vector<DiscSums> discsums;  // 0..elemslots
    StepAdaptMemory adapt;           // kept by stepadapt from one iteration to the next
    StallWatch stall;                // ends an unlimited estimation that no longer converges
    IterationLayout t3;              // Table 3's heading state
    SubsetTable subsets;
};

}  // namespace kelvor
