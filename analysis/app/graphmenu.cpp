#include "analysis/app/graphmenu.h"

#include "analysis/core/analysis.h"
#include "analysis/core/formutils.h"
#include "analysis/output/empiricalpass.h"
#include "analysis/output/graphdata.h"
#include "analysis/output/graphhandoff.h"
#include "common/tablecells.h"

namespace kelvor {

std::string graphmenurequest(Analysis& a, GraphData& g, int program, std::int32_t graphfacet,
                             const std::string& answer) {
    if (stopping(a) || answer.empty() || answer[0] == 'N') return {};
    if (program == originalgraphs) {
        std::string text = kOriginalGraphsMissing, caption = "Graphs";
        int context = 1;
        showmessage(a, text, 1, caption, context);
        return {};
    }
    // A second letter "N": no empirical curves; else one pass builds them.
    if (answer.size() > 1 && answer[1] == 'N') graphsetup(a, g, graphfacet);
    else fillempirical(a, g, graphfacet);
    if (stopping(a)) return {};
    return graphhandoff(a, g, graphfacet, program == enhancedgraphs ? 1 : 0);
}

}  // namespace kelvor
