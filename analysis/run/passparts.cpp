/*
 * Builds the pass tables from the parts, reducing the fair-score setting and the estimation phase
 * to one flag.
 */
#include "analysis/run/passparts.h"

#include "analysis/data/obspass.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/settings.h"

namespace kelvor {

PassTables passtables(const PassParts& p) {
    return passtables(p.arrays, p.models,
                      p.settings.fairscore == "M" && p.run.estphase >= EstimationPhase::afterestimation, p.supportsite);
}

}  // namespace kelvor
