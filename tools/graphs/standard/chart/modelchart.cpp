#include "tools/graphs/standard/chart/modelchart.h"

#include <algorithm>
#include <array>

#include "tools/graphs/standard/engine/chartmodel.h"

namespace kelvor::plotmill32 {

namespace {

// The chart's own pen, in width units, for a curve that names none.
constexpr double kOwnWidth = 10;
// A marker 100 units across.
constexpr double kMarkerPixels = 10;

constexpr std::array<graphs::Rgb, 8> kPalette{0x0000FF, 0xFF0000, 0x008000, 0xFF00FF,
                                             0x00A0A0, 0x000000, 0xFF8000, 0x800080};

graphs::Axis describeaxis(const ChartAxis& axis) {
    graphs::Axis out;
    out.title = axis.title;
    out.scale = axis.logarithmic ? graphs::AxisScale::log10 : graphs::AxisScale::linear;
    out.low = axis.minimum;
    out.high = axis.maximum;
    out.divisions = axis.majordivisions;
    return out;
}

double cellvalue(const ChartModel& chart, std::int32_t row, std::int32_t column) {
    const ChartCell c = chart.cell(row, column);
    return c.null ? graphs::nopoint : static_cast<double>(c.value);
}

}  // namespace

double penpixels(std::int32_t width) {
    return std::max(1.0, 0.15 * (width > 0 ? static_cast<double>(width) : kOwnWidth));
}

graphs::Rgb automaticcolor(std::int32_t curve) {
    const auto n = static_cast<std::int32_t>(kPalette.size());
    return kPalette[static_cast<std::size_t>(((curve - 1) % n + n) % n)];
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
    for (std::int32_t column = 1; column + 1 <= chart.columns(); column += 2) {
        const CurveStyle& style = chart.style(column);
        if (style.hidden) continue;
        graphs::Curve curve;
        curve.name = chart.label(column);
        for (std::int32_t row = 1; row <= chart.rows(); ++row) {
            curve.x.push_back(cellvalue(chart, row, column));
            curve.y.push_back(cellvalue(chart, row, column + 1));
        }
        const std::int32_t number = (column + 1) / 2;
        d.colors.push_back(style.automaticcolor ? automaticcolor(number) : style.color);
        curve.color = curve.markerfill = curve.markeredge = static_cast<int>(d.colors.size()) - 1;
        curve.linewidth = penpixels(style.width);
        curve.dashed = style.dashed;
        curve.line = style.line;
        curve.markers = style.markers;
        curve.markersize = kMarkerPixels;
        d.curves.push_back(std::move(curve));
        out.series.push_back(column);
    }
    return out;
}

}  // namespace kelvor::plotmill32
