// Preparing the estimation: first what the data phase leaves for it (Table
// 2's summary and the per-scale set-up), then the rating-scale set-up and
// category recount.
#include "analysis/run/afterdata.h"
#include "analysis/run/phases.h"

namespace kelvor {

Flow preparationphase(Analysis& a) {
    if (Flow f = afterdata(a); f != Flow::go) return f;
    return Flow::go;
}

}  // namespace kelvor
