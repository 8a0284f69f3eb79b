#include "analysis/dialogs/pendingwriters.h"

#include <cmath>

#include "analysis/state/analysis.h"
#include "analysis/core/userunits.h"

namespace kelvor {

void uscalerescale(Analysis& a, float olduscale, float newuscale) {
    const float factor = std::fabs(userscale(newuscale) / userscale(olduscale));
    a.report.curvelow *= factor;
    a.report.curvehigh *= factor;
}

}  // namespace kelvor
