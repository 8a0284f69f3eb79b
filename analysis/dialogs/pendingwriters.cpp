#include "analysis/dialogs/pendingwriters.h"

#include <cmath>

#include "analysis/core/analysis.h"

namespace kelvor {

void uscalerescale(Analysis& a, float olduscale, float newuscale) {
    if (olduscale == 0 || !std::isfinite(olduscale) || !std::isfinite(newuscale)) return;
    const float factor = std::fabs(newuscale / olduscale);
    a.report.curvelow *= factor;
    a.report.curvehigh *= factor;
}

}  // namespace kelvor
