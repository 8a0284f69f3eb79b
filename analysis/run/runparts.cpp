#include "analysis/run/runparts.h"

#include "analysis/core/keypoll.h"
#include "analysis/core/progressline.h"
#include "analysis/data/fastforward.h"
#include "analysis/state/analysis.h"

namespace kelvor {

RunPassParts::RunPassParts(Analysis& a)
    : store_(a), control_(a),
      parts_{store_, control_, a.arrays, a.estim, a.models, a.settings, a.run, a.report.supportsite, [&a] {
                 a.settings.subsetmode = 0;
                 fastforwardoff(a);
             }} {}

bool RunConsolidation::start() {
    showmark(a_, ">.");
    return !stopping(a_);
}

bool RunConsolidation::tick() {
    keypoll(a_);
    return !stopping(a_);
}

void RunConsolidation::end() { colourline(a_, "<"); }

}  // namespace kelvor
