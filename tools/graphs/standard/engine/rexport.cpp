/*
 * Turns the chart into an R plot and hands it to R. The plot text is built first, from axes and
 * curve styles; the handover then takes it with the data and titles, and its outcome becomes a
 * message box, a failure report or silence. Layers name chart columns, so they rely on the data
 * coming from the same chart.
 */
#include "tools/graphs/standard/engine/rexport.h"

#include "common/numbertext.h"
#include "tools/graphs/exports/exporttext.h"
#include "tools/graphs/exports/rprofile.h"
#include "tools/graphs/standard/engine/chartmodel.h"
#include "tools/graphs/standard/engine/copies.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/graphstate.h"

namespace kelvor::plotmill32 {

namespace {

constexpr std::int32_t kPathFileAccessError = 75;

// The curves R draws dotted, whatever their line and markers.
bool dottedcurve(const std::string& name) {
    // The search from position 0 can match only at the very start: "Upper limit" is dotted, "An
    // Upper limit" is not. Case counts too.
    return name == "0.5 Probability line" || name == "Expected 0.5 zones" || name == "Expected Randomness" ||
           name.rfind("Upper", 0) == 0 || name.rfind("Lower", 0) == 0;
}

}  // namespace

std::string rplotline(const ChartModel& chart) {
    // Four major divisions have five edges, hence the + 1.
    std::string line =
        graphs::rplothead(numbertext(chart.x.majordivisions + 1), numbertext(chart.y.majordivisions + 1));
    const std::string xrange = numbertext(chart.x.minimum) + "," + numbertext(chart.x.maximum);
    if (chart.y.logarithmic) {
        // One coordinate system: a second one would replace the log scale.
        line += " + coord_trans(y = \"log10\", xlim = c(" + xrange + "))";
    } else {
        line += " + coord_cartesian(xlim=c(" + xrange + "), ylim=c(" + numbertext(chart.y.minimum) + "," +
                numbertext(chart.y.maximum) + "))";
    }
    // Only full x/y pairs: a lone last column has no y values to draw.
    for (std::int32_t column = 1; column + 1 <= chart.columns(); column += 2) {
        // With five columns the loop visits 1 and 3 and stops at 5, because 6 exceeds 5. The
        // pair's first column carries its style and label.
        const CurveStyle& style = chart.style(column);
        if (style.hidden) continue;
        // The name is tested before the style, so a dotted name gets its layer even with line and
        // markers both off; another curve with neither gets none.
        if (dottedcurve(chart.label(column)))
            line += graphs::rlayer(graphs::RLook::dotted, column);
        else if (style.line && style.markers)
            line += graphs::rlayer(graphs::RLook::crossesdashed, column);
        else if (style.line)
            line += graphs::rlayer(graphs::RLook::solid, column);
        else if (style.markers)
            line += graphs::rlayer(graphs::RLook::crosses, column);
    }
    return line;
}

void RExports::exportrstatistics(EngineHost& host, GraphState& s, CopyDesk& desk) {
    const ChartModel& chart = s.chart;
    const std::string plotline = rplotline(chart);
    const graphs::RHandover outcome = handover(
        graphs::rdatafile(ChartGrid(chart)), graphs::rtitlesfile(chart.title, chart.x.title, chart.y.title),
        [&](const std::string& titles, const std::string& data) {
            // The lambda holds plotline by reference, so that string must outlive the handover
            // call.
            return graphs::rprofile(titles, data, plotline, desktop);
        },
        exenameversion(s.exename));
    switch (outcome) {
        case graphs::RHandover::norprogram:
            desk.msgbox(" R Statistics not found", "Graphing ...", 1, kGraphHelpContext);
            break;
        case graphs::RHandover::noterminal:
            desk.msgbox(graphs::kNoTerminalText, "Graphing ...", 1, kGraphHelpContext);
            break;
        case graphs::RHandover::cannotwrite:
            graphfailure(host, s, faulttext({"copydatarstatsub", 6, kPathFileAccessError, "Path/File access error"}));
            break;
        case graphs::RHandover::notstarted:
            graphfailure(host, s, faulttext({"copydatarstatsub", 11, kFileNotOpened, error()}));
            break;
        // Both outcomes end without a message.
        case graphs::RHandover::written:
        case graphs::RHandover::started: break;
    }
}

}  // namespace kelvor::plotmill32
