/*
 * Turns the chart on show into the texts R needs and hands them to the inherited handover, whose
 * outcome decides the message shown. The point table's text and the plot line belong together: the
 * layers refer to the table's columns by number, so both must come from the same chart.
 */
#include "tools/graphs/enhanced/engine/rexport.h"

#include <algorithm>

#include "tools/graphs/enhanced/engine/axes.h"
#include "tools/graphs/enhanced/engine/charttables.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/exporttext.h"
#include "tools/graphs/enhanced/engine/graphengine.h"
#include "tools/graphs/enhanced/engine/windowcontrols.h"

namespace kelvor::plotmill64 {

std::string rdatafile(const PointTable& table) { return graphs::rdatafile(PointTableGrid(table)); }

std::string rplotline(const ChartTables& chart, const XTemplate& x, const YTemplate& y) {
    // One more break than divisions, because both ends carry one: 5 divisions give 6 breaks.
    std::string line = graphs::rplothead(std::to_string(x.xdivisions + 1), std::to_string(y.ydivisions + 1));
    // In ggplot2 coord_cartesian only zooms, so a curve running outside the shown range is still
    // drawn up to the edge; limits set on the scales would drop those points.
    line += " + coord_cartesian(xlim=c(" + generalnumber(x.xlowshown) + "," + generalnumber(x.xhighshown) +
            "), ylim=c(" + generalnumber(y.ylowshown) + "," + generalnumber(y.yhighshown) + "))";
    // Only full x/y pairs: a lone last column has no y values to draw.
    for (std::int64_t k = 1; 2 * k <= chart.dataXY.columns(); ++k) {
        // Layer 3 has its x values in column 5 and its y values in column 6.
        const std::int64_t xcolumn = 2 * k - 1;
        line += graphs::rlayer(graphs::RLook::solid, xcolumn);
        // A layer without an entry in mbsline gets kind -1, which matches none of the tests below
        // and leaves it with the plain path.
        const std::int64_t kind =
            k < std::int64_t(chart.mbsline.size()) ? chart.mbsline[std::size_t(k)].mbscurvekind : -1;
        if (kind == 0) line += graphs::rlayer(graphs::RLook::solid, xcolumn);
        if (kind == 1) line += graphs::rlayer(graphs::RLook::crossesdashed, xcolumn);
        if (kind == 3 || kind == 4) line += graphs::rlayer(graphs::RLook::dotted, xcolumn);
        if (kind == 5) line += graphs::rlayer(graphs::RLook::crosses, xcolumn);
    }
    return line;
}

void RExports::exportrstatistics(const GraphEngine& engine, WindowControls& window) {
    const ChartTables& chart = engine.chart;
    const DisplayState& s = engine.s;
    // Clamping keeps both lookups inside their arrays: an xtype of 7 takes entry 2, and a negative
    // ytype takes entry 0.
    const XTemplate& x = engine.axes.xhold[std::size_t(std::clamp<std::int64_t>(s.xtype, 0, 2))];
    const YTemplate& y = engine.axes.yhold[std::size_t(std::clamp<std::int64_t>(s.ytype, 0, kGraphTypes))];
    const std::string plotline = rplotline(chart, x, y);
    // The start-up script is passed as a callback because it needs the titles and data strings
    // that handover supplies when calling it.
    const graphs::RHandover outcome = handover(
        rdatafile(chart.dataXY), rtitlesfile(windowtitle(s.Buttoncaption), chart.mbsxtitle, chart.mbsytitle),
        [&](const std::string& titles, const std::string& data) { return rprofile(titles, data, plotline, desktop); },
        s.ExeNameVersion.empty() ? std::string("plotmill64") : s.ExeNameVersion);
    // Written and started need no message. Only the failed write passes true, which marks it as
    // fatal.
    switch (outcome) {
        case graphs::RHandover::norprogram: window.message("R Statistics not found", false); break;
        case graphs::RHandover::noterminal: window.message(graphs::kNoTerminalText, false); break;
        case graphs::RHandover::notstarted:
            window.message("the terminal program to run R in could not be started: " + error(), false);
            break;
        case graphs::RHandover::cannotwrite: window.message("Cannot write temporary file", true); break;
        case graphs::RHandover::written:
        case graphs::RHandover::started: break;
    }
}

}  // namespace kelvor::plotmill64
