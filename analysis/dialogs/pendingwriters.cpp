#include "analysis/dialogs/pendingwriters.h"

#include <algorithm>

#include "analysis/core/userunits.h"
#include "analysis/state/reportstate.h"

namespace kelvor {

void uscalerescale(ReportState& report, float olduscale, float newuscale) {
    // The Table 8 range is in user units: a change of the scale's direction
    // turns it, and the low end stays first.
    const float factor = userscale(newuscale) / userscale(olduscale);
    const float low = report.curvelow * factor, high = report.curvehigh * factor;
    report.curvelow = std::min(low, high);
    report.curvehigh = std::max(low, high);
}

}  // namespace kelvor
