// The replot's empirical stage: the curves of graph types 1, 2 and 8 computed
// into their columns and given their looks, and the whole branch of the test
// randomness graph (type 11).
#include "tools/graphs/standard/engine/empirical.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/graphstate.h"

namespace kelvor::plotmill32 {

namespace {

// The empirical ICC in red, so that its legend entry never looks like the
// model ICC's, which is blue.
constexpr std::uint32_t kBlack = 0x000000, kEmpiricalIcc = 0xFF0000;
constexpr std::uint32_t kConfidence = 0x004646;  // (0, 70, 70)
// In the chart's own units: empirical lines ten times the reference lines.
constexpr std::int32_t kEmpiricalWidth = 10, kMarkerWidth = 30;

void confidencelooks(GraphState& s, std::int32_t column) {
    CurveStyle& style = s.chart.style(column);
    style.dashed = false;
    style.width = kEmpiricalWidth;
    style.automaticcolor = false;
    style.color = kConfidence;
    style.markers = false;
}

}  // namespace

void empiricallooks(GraphState& s, std::int32_t column, const std::uint32_t* pen, std::uint32_t edge) {
    CurveStyle& style = s.chart.style(column);
    style.dashed = false;
    style.width = kEmpiricalWidth;
    style.line = s.emplines == 0 || s.emplines == 1;
    if (pen != nullptr) style.automaticcolor = false, style.color = *pen;
    style.crossmarker = true;
    style.markerfill = 0xFF0000;
    style.markeredge = edge;
    style.markerwidth = kMarkerWidth;
    style.markers = s.RHO == 0 && (s.emplines == 0 || s.emplines == 2);
}

void empiricalseries(EngineHost& host, GraphState& s) {
    if (s.graphtype() == GraphType::expectedscore && s.empiricalcurve) {
        computeempirical(host, s, 1);
        s.firstseries = s.lastseries = s.emplowcolumn;
        empiricallooks(s, s.emplowcolumn, &kEmpiricalIcc, kBlack);
        if (!s.bands) return;
        // The lower line takes the upper line's colour.
        confidencelooks(s, s.blowcolumn);
        confidencelooks(s, s.blowcolumn + 2);
    } else if (s.graphtype() == GraphType::empiricalrandomness) {
        computefitcurves(host, s, 1);
        s.firstseries = s.emplowcolumn;
        s.lastseries = s.emphighcolumn;
        for (std::int32_t c = s.emplowcolumn; c <= s.emphighcolumn; c += 2) empiricallooks(s, c, nullptr, kBlack);
    } else if (s.graphtype() == GraphType::categoryprobability && (s.empiricalcurve || s.optioncurve)) {
        recomputeempirical(host, s, 1);
        s.firstseries = s.emplowcolumn;
        s.lastseries = s.emphighcolumn;
        // Curve k in the colour of series 2k + 1: its category's model curve
        // when model curves are drawn, else itself. The built-in form gives
        // empirical curves alone the colour cycle instead.
        const bool cycle = !s.variant->empiricalcolorsgoon && !s.expectedcurve && !s.optioncurve;
        std::string pattern = "000";
        std::int32_t k = 0;
        for (std::int32_t c = s.emplowcolumn; c <= s.emphighcolumn; c += 2, ++k) {
            const std::uint32_t pen = cycle ? nextcolor(pattern) : curvecolor(s.chart, 2 * k + 1);
            empiricallooks(s, c, &pen, pen);
        }
    }
}

void testrandomness(EngineHost& host, GraphState& s) {
    s.chart.title = "Test Empirical Randomness";
    s.optioncurve = s.expectedcurve = false;
    s.empiricalcurve = s.zones = true;
    s.emplowcolumn = 1;
    s.emphighcolumn = 4;
    s.zonecolumn = 6;
    s.curvenames = {"", "Mean-square (Outfit)", "Variance ratio (Infit)", "Expected Randomness"};
    computefitcurves(host, s, 1);

    // The expected line: one segment at 1.0 across the absolute x range.
    s.zonevalue = 1.0f;
    const XTemplate& x = s.xhold[2];
    const std::int32_t y = s.zonecolumn;
    chartsetdataXY(s.chart, 1, y - 1, x.xlowvalue, 0);
    chartsetdataXY(s.chart, 1, y, s.zonevalue, 0);
    chartsetdataXY(s.chart, 2, y - 1, x.xhighvalue, 0);
    chartsetdataXY(s.chart, 2, y, s.zonevalue, 0);
    for (std::int32_t r = 3; r <= s.chart.rows(); ++r) {
        chartsetdataXY(s.chart, r, y - 1, 0, 1);
        chartsetdataXY(s.chart, r, y, 0, 1);
    }
    CurveStyle& line = s.chart.style(y - 1);
    line.dashed = true;
    line.width = 1;
    line.automaticcolor = false;
    line.color = kBlack;

    s.firstseries = s.emplowcolumn;
    s.lastseries = s.emphighcolumn;
    for (std::int32_t c = s.firstseries; c <= s.lastseries; c += 2) empiricallooks(s, c, nullptr, kBlack);
}

}  // namespace kelvor::plotmill32
