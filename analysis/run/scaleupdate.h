#pragma once
// After every pass of the estimation: the structure update of every rating
// scale (thresholds by a damped log-odds step, the discrimination of
// binomial-trials and Poisson scales by a shrunken Newton step), which also
// keeps the iteration's largest category residual and change; and the step
// from one facet-priority level to the next.
#include <cstdint>

namespace kelvor {

class FailureSink;
struct EstimationState;
struct ModelArrays;
struct ReportState;
struct RunControl;
struct Settings;
enum class EstimationPhase;

// The structure update of all scales 0..nscales; the iteration's largest
// category residual and change go into `est` and the pending lines of
// `report`.
void scalesetup(ModelArrays& m, EstimationState& est, ReportState& report, const RunControl& run,
                const Settings& settings, FailureSink& failures);

// One rating scale's threshold update: scale s with top category `top`,
// damped by `step`. Before the JMLE phase it only copies
// the parameters into prevthreshold.
void thresholdupdate(ModelArrays& m, std::int16_t top, std::int32_t s, float step, EstimationPhase estphase,
                     float minexp);

// Steps `priority` to the next facet-priority level (-1 when none is left).
// True when a level after the first starts: the run reports " Priority:"
// and the level.
bool nextpriority(EstimationState& est, const ModelArrays& m);

}  // namespace kelvor
