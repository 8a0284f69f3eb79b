/*
 * Turns the chart model into the neutral description that the shared drawing takes. The titles,
 * fonts, axes and legend are filled first, then the cell table is walked two columns at a time, x
 * and then y, with one curve added per visible pair. Curves name their colours by index into one
 * common table, and a parallel list of series numbers leads from a described curve back to its
 * columns.
 */
#include "tools/graphs/standard/chart/modelchart.h"

#include <algorithm>

#include "tools/graphs/standard/engine/chartmodel.h"

namespace kelvor::plotmill32 {

namespace {

// The chart's own pen, in width units, for a curve that names none.
constexpr double kOwnWidth = 10;
// A marker 100 units across.
constexpr double kMarkerPixels = 10;

graphs::Axis describeaxis(const ChartAxis& axis) {
    graphs::Axis out;
    out.title = axis.title;
    out.scale = axis.logarithmic ? graphs::AxisScale::log10 : graphs::AxisScale::linear;
    out.low = axis.minimum;
    out.high = axis.maximum;
    out.divisions = axis.majordivisions;
    // Many divisions leave little room for each number.
    out.labels = graphs::TickLabels::shortest;
    out.scalevisible = !axis.scalehidden;
    return out;
}

// A null cell becomes `nopoint` instead of being dropped, so a curve's x and y lists stay equally
// long.
double cellvalue(const ChartModel& chart, std::int32_t row, std::int32_t column) {
    const ChartCell c = chart.cell(row, column);
    return c.null ? graphs::nopoint : static_cast<double>(c.value);
}

}  // namespace

double penpixels(std::int32_t width) {
    // A width of 0 or less counts as 10 units, 1.5 pixels; 4 units would give 0.6 and are held at
    // 1.
    return std::max(1.0, 0.15 * (width > 0 ? static_cast<double>(width) : kOwnWidth));
}

ModelChart describemodel(const ChartModel& chart) {
    ModelChart out;
    graphs::ChartDescription& d = out.description;
    d.title = chart.title;
    d.titlefont = graphs::Font{"", 12, true, false};
    d.axistitlefont = graphs::Font{"Arial", 16, true, false};
    d.x = describeaxis(chart.x);
    d.y = describeaxis(chart.y);
    d.legend.visible = chart.legendvisible;
    d.legend.font = graphs::Font{"", 8, false, false};
    // A pair needs both columns: of 5 columns, 1-2 and 3-4 are read and 5 is left out.
    for (std::int32_t column = 1; column + 1 <= chart.columns(); column += 2) {
        const CurveStyle& style = chart.style(column);
        if (style.hidden) continue;
        graphs::Curve curve;
        curve.name = chart.label(column);
        for (std::int32_t row = 1; row <= chart.rows(); ++row) {
            curve.x.push_back(cellvalue(chart, row, column));
            curve.y.push_back(cellvalue(chart, row, column + 1));
        }
        // The table holds each curve's pen, then its marker's inside and edge.
        const auto pen = static_cast<int>(d.colors.size());
        const graphs::Rgb color = curvecolor(chart, column);
        d.colors.push_back(color);
        d.colors.push_back(style.crossmarker ? style.markerfill : color);
        d.colors.push_back(style.crossmarker ? style.markeredge : color);
        // Indices into `d.colors`, three per described curve: the second one gets 3, 4 and 5.
        curve.color = pen;
        curve.markerfill = pen + 1;
        curve.markeredge = pen + 2;
        curve.linewidth = penpixels(style.width);
        curve.dashed = style.dashed;
        curve.line = style.line;
        curve.markers = style.markers;
        curve.markersize = kMarkerPixels;
        curve.listedwhenseen = style.probability;
        d.curves.push_back(std::move(curve));
        // Pushed together with the curve, hidden pairs skipped in both lists, so that
        // `ChartWidget::seriesat` can look up a series number by curve index.
        out.series.push_back(column);
    }
    return out;
}

}  // namespace kelvor::plotmill32
