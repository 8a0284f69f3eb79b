/*
 * Applies clicks on the chart to the chart model. A clicked series is first turned into a curve
 * number k, and the work then happens at the curve's x column 2k − 1, where its style is kept. The
 * footnote and the display cycle run under `trapped`; showing the series again does not.
 */
#include "tools/graphs/standard/engine/chartclicks.h"

#include <cmath>

#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/manycurves.h"

namespace kelvor::plotmill32 {

std::int32_t seriescurve(std::int32_t series) {
    return static_cast<std::int32_t>(std::nearbyint((static_cast<double>(series) - 1) / 2 + 1));
}

void dolegend(EngineHost& host, GraphState& s, std::int32_t series) {
    trapped(host, s, [&] {
        if (s.ytype > kGraphTypes || s.ytype < 1) return;
        const std::int32_t curve = seriescurve(series);
        // `curvenames` is indexed by curve number from 0, so the last usable index is one less
        // than its size.
        const auto names = static_cast<std::int32_t>(s.curvenames.size()) - 1;
        ChartModel& chart = s.chart;
        chart.footnotevisible = true;
        chart.footnotepoints = kFootnotePoints;
        chart.footnotecolor = curvecolor(chart, 2 * curve - 1);
        if (s.graphtype() == GraphType::multipleitems || s.graphtype() == GraphType::dif)
            chart.footnote = manycurvefootnote(s, curve);
        else
            chart.footnote =
                curve >= 0 && curve <= names ? s.curvenames[static_cast<std::size_t>(curve)] : std::string();
    });
}

void cycleseriesdisplay(EngineHost& host, GraphState& s, std::int32_t series) {
    trapped(host, s, [&] {
        ChartModel& chart = s.chart;
        const std::int32_t column = 2 * seriescurve(series) - 1;
        if (column < 1 || column > chart.columns())
            throw Fault{"seriesselsub", 1, kOutOfRange, "Subscript out of range"};
        CurveStyle& style = chart.style(column);
        // A curve with points goes from markers and line to markers alone, to line alone, to
        // hidden. Testing the marker width as well keeps curves drawn without points out of the
        // cycle; they hide at once.
        if (style.markerwidth == kPointsMarkerWidth && style.markers) {
            if (style.line)
                style.line = false;
            else
                style.markers = false, style.line = true;
        } else if (style.markerwidth == kPointsMarkerWidth) {
            style.hidden = true;
            style.line = true;
        } else {
            style.hidden = true;
        }
        bool allhidden = true;
        // Steps over x columns only, as y columns carry no style of their own.
        for (std::int32_t c = 1; c <= chart.columns(); c += 2) allhidden = allhidden && chart.style(c).hidden;
        if (allhidden)
            for (std::int32_t c = 1; c <= chart.columns(); c += 2) chart.style(c).hidden = false;
        if (s.graphtype() == GraphType::expectedscore && series == chart.columns() - 1) s.zones = false;
    });
}

void resetseries(GraphState& s) {
    const std::int32_t first = s.firstseries, last = s.lastseries;
    // The range covers x and y columns alike; an index outside the grid only reaches the scratch
    // style.
    for (std::int32_t i = first; i <= last; ++i) s.chart.style(i).hidden = false;
}

}  // namespace kelvor::plotmill32
