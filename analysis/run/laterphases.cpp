#include "analysis/run/analysis.h"
#include "analysis/run/phases.h"

namespace kelvor {

// The data, preparation, fit and output phases; each is filled by its own part of
// the analysis and until then lets the run go on to the end-of-run steps.
Flow workfilesphase(Analysis&) { return Flow::go; }
Flow datalinesphase(Analysis&) { return Flow::go; }
Flow preparationphase(Analysis&) { return Flow::go; }
Flow fitphase(Analysis&) { return Flow::go; }
Flow outputphase(Analysis&) { return Flow::go; }

}  // namespace kelvor
