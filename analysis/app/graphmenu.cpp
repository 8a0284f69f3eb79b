#include "analysis/app/graphmenu.h"

#include <algorithm>

#include "analysis/core/analysis.h"
#include "analysis/core/formutils.h"
#include "analysis/output/graphdata.h"
#include "analysis/output/graphhandoff.h"
#include "common/tablecells.h"

namespace kelvor {

std::int32_t graphitemcount(const Analysis& a, std::int32_t graphfacet) {
    const ModelArrays& r = a.arrays;
    if (graphfacet <= 0) return std::max<std::int32_t>(a.models.scaleinuse, 0);
    if (graphfacet > r.nfacets) return 0;
    std::int32_t n = 0;
    for (std::int32_t e = cell(r.facetlow, graphfacet); e >= 1 && e <= cell(r.facethigh, graphfacet); ++e)
        if (cell(a.fit.elemscale, e, std::int16_t{-1}) >= 0) ++n;
    return n;
}

std::string graphmenurequest(Analysis& a, GraphData& g, int program, std::int32_t graphfacet,
                             const std::string& answer) {
    if (stopping(a) || answer.empty() || answer[0] == 'N') return {};
    if (program == originalgraphs) {
        std::string text = kOriginalGraphsMissing, caption = "Graphs";
        int context = 1;
        showmessage(a, text, 1, caption, context);
        return {};
    }
    // The empirical pass over the observations is not part of the program
    // yet: both answers prepare the graph data without empirical curves.
    graphsetup(g, graphitemcount(a, graphfacet));
    // The x axis starts from the range of Table 8's charts.
    g.graphrangelow = a.report.curvelow;
    g.graphrangehigh = a.report.curvehigh;
    if (stopping(a)) return {};
    return graphhandoff(a, g, graphfacet, program == enhancedgraphs ? 1 : 0);
}

}  // namespace kelvor
