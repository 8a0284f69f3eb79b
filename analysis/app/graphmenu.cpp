#include "analysis/app/graphmenu.h"

#include "analysis/state/analysis.h"
#include "analysis/core/formutils.h"
#include "analysis/output/empiricalpass.h"
#include "analysis/output/graphdata.h"
#include "analysis/output/graphhandoff.h"
#include "common/tablecells.h"

namespace kelvor {

std::string graphmenurequest(Analysis& a, GraphData& g, int program, std::int32_t graphfacet,
                             const std::string& answer) {
    if (stopping(a) || answer.empty() || answer[0] == 'N') return {};
    // A second letter "N": no empirical curves; else one pass builds them.
    if (answer.size() > 1 && answer[1] == 'N') graphsetup(a.estim, a.arrays, a.models, a.fit, g, graphfacet);
    else fillempirical(a, g, graphfacet);
    // The built-in window draws the prepared data itself.
    if (stopping(a) || program == originalgraphs) return {};
    return graphhandoff(a, g, graphfacet, program == enhancedgraphs ? 1 : 0);
}

}  // namespace kelvor
