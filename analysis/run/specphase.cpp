#include "analysis/run/analysis.h"
#include "analysis/run/phases.h"

namespace kelvor {

// The specification lines are read by the specification reader; until it
// reads them the run goes straight on.
Flow specificationphase(Analysis& a) {
    a.spec.extraspecphase = 0;
    return Flow::go;
}

}  // namespace kelvor
