#include "analysis/dialogs/pendingwriters.h"

#include <algorithm>

#include "analysis/state/analysis.h"
#include "analysis/core/userunits.h"

namespace kelvor {

void uscalerescale(Analysis& a, float olduscale, float newuscale) {
    // The Table 8 range is in user units: a change of the scale's direction
    // turns it, and the low end stays first.
    const float factor = userscale(newuscale) / userscale(olduscale);
    const float low = a.report.curvelow * factor, high = a.report.curvehigh * factor;
    a.report.curvelow = std::min(low, high);
    a.report.curvehigh = std::max(low, high);
}

}  // namespace kelvor
