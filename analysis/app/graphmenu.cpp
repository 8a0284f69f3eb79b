/*
 * Takes an answered Graphs-menu request through its stages: the graph data is prepared in g,
 * written with the model's state to a temporary file, and a separate program is started on that
 * file. A stop check stands between the stages, and a stop before the file is written gives an
 * empty path.
 */
#include "analysis/app/graphmenu.h"

#include "analysis/core/files.h"
#include "analysis/core/formutils.h"
#include "analysis/core/waits.h"
#include "analysis/data/companions.h"
#include "analysis/data/runstore.h"
#include "analysis/output/curvefile.h"
#include "analysis/output/empiricalpass.h"
#include "analysis/output/graphdata.h"
#include "analysis/output/graphhandoff.h"
#include "analysis/state/analysis.h"
#include "common/tablecells.h"

namespace kelvor {

void startgraphprogram(Analysis& a, const std::string& file, int program) {
    if (stopping(a)) return;
    RunPassControl control(a);
    const std::string path = findcompanion(a.programfolder, control, program == 1 ? "plotmill64" : "plotmill32");
    if (path.empty()) return;
    runprogram(a.currentfolder, path, {"1", file}, &a.startedprocesses);
}

std::string graphhandoff(Analysis& a, GraphData& g, std::int32_t graphfacet, int program) {
    RunFiles files(a);
    // Both ranges have to be in g before handoverlines turns it into the file's text.
    tablerange(a.settings, a.arrays, a.models, a.report, g);
    xaxisrange(g, a.settings.uscale);
    std::string file;
    file = files.tempname("Graph", ".txt");
    if (file.empty()) return {};
    const HandoverInput in = handoverinput(a.settings, a.arrays, a.models, a.fit, graphfacet);
    if (!replacefile(a, file, handoverlines(in, g))) return {};
    if (stopping(a)) return {};
    // Nothing comes back from the start, so the path is returned even when no program was found.
    startgraphprogram(a, file, program);
    return file;
}

std::string graphmenurequest(Analysis& a, GraphData& g, int program, std::int32_t graphfacet,
                             const std::string& answer) {
    // "N" leaves g untouched; a lone "Y" has no second letter and so goes to the empirical pass.
    if (stopping(a) || answer.empty() || answer[0] == 'N') return {};
    // A second letter "N": no empirical curves; else one pass builds them.
    if (answer.size() > 1 && answer[1] == 'N')
        graphsetup(a.estim, a.arrays, a.models, a.fit, g, graphfacet);
    else
        fillempirical(a, g, graphfacet);
    // The built-in window draws the prepared data itself.
    if (stopping(a) || program == originalgraphs) return {};
    return graphhandoff(a, g, graphfacet, program == enhancedgraphs ? 1 : 0);
}

}  // namespace kelvor
