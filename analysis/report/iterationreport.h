#pragma once
// The iteration report: Table 3 during the main estimation (and Table 9
// during a bias estimation). The estimation drivers own the loop and the
// maxima; these routines turn them into lines. Two settings choose the
// layouts: Write iterations=Y puts the detailed layout (residual heading,
// largest-residual lines, a long line per iteration) into the report, else
// the compact boxed layout; T3onscreen=Y shows the boxed layout on the
// screen, any other value the detailed one.
#include <cstdint>
#include <string>

#include "analysis/kernel/measurestep.h"
#include "analysis/state/estimationstate.h"
#include "analysis/state/runcontrol.h"

namespace kelvor {

class FailureSink;
class ReportSink;
struct ReportState;
struct Settings;

// Box codes of frame lines; the report layer turns them into characters.
inline constexpr char kBoxHorizontal = 14;
inline constexpr char kBoxVertical = 15;

// The driver's values of the finished iteration (the main estimation's names
// in comments where they differ).
struct IterationValues {
    std::int32_t iterationnumber = 0;                            // iterationcount
    EstimationPhase iterationphase = EstimationPhase::starting;  // estphase: PROX, JMLE, then BIAS
    bool recountrequired = false;                                // recount
    double maxscoreresidual = 0;
    float maxresidualpercent = 0;    // maxresidualshare, a fraction
    double maxcategoryresidual = 0;  // maxcatresidual
    float maxlogitchange = 0;
    float maxstepchange = 0;  // maxcatchange
    std::int32_t biascellcount = 0;
};

// The frame line of a picture ("x" junctions, "-" lines) at "top", "mid" or
// "bot" as box codes.
std::string framecodes(const std::string& picture, const std::string& position);

// Builds the column heading and writes it where the settings say. In bias
// mode `modellabel` is entry 0 of the facet labels (the crossed facets). The
// boxed screen layout sets the settings' progress-bar width.
void iterationheading(ReportSink& report, Settings& s, IterationLayout& layout, bool biasmode,
                      const std::string& modellabel);
// The per-iteration heading of the detailed layout.
void residualsheading(ReportSink& report, const Settings& s, const IterationLayout& layout,
                      std::int32_t iterationnumber);
// One largest-residual line into `out` (residualtext, changetext or
// sharetext). `percent` is a fraction; expected and residual stay blank in
// the PROX phase. A failure goes to `failures`.
void residualline(const Settings& settings, FailureSink& failures, std::string& out, EstimationPhase phase,
                  const std::string& facetname, const std::string& label, std::int32_t number, float raw,
                  float expected, float residual, float percent, float value, float change);
// Writes and clears the pending largest-residual lines; a line equal to one
// already written is not repeated.
void flushmessages(ReportSink& report, const Settings& s, ReportState& pending);
// The line of the finished iteration; runs `stepadapt` on the run's step
// factor first when Newton= is 0.
void iterationline(ReportSink& report, const Settings& s, ReportState& pending, RunControl& run,
                   const IterationLayout& layout, const IterationValues& values, StepAdaptMemory& kept);

}  // namespace kelvor
