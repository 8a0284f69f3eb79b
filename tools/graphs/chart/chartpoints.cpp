/*
 * Works out which points of a curve are drawn and which ranges the axes span. drawnpoints cuts a
 * curve at the clip box, if there is one, and blanks what a log axis cannot show; pointruns then
 * splits the result into unbroken stretches. Missing points stay in place as NaN entries until
 * then, because they mark where a line breaks. The span functions turn unusable ranges into ones
 * with a positive width, which the clip box and the legend test also rely on.
 */
#include "tools/graphs/chart/chartpoints.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kelvor::graphs {

namespace {

bool inside(const ClipBox& box, PlotPoint p) {
    return p.present() && box.xlow <= p.x && p.x <= box.xhigh && box.ylow <= p.y && p.y <= box.yhigh;
}

// Powers of ten beyond these leave double's range or its normal numbers.
constexpr double lowestpower = -300, highestpower = 300;

}  // namespace

bool PlotPoint::present() const { return std::isfinite(x) && std::isfinite(y); }

std::optional<PlotPoint> bordercrossing(const ClipBox& box, PlotPoint outside, PlotPoint inside) {
    auto atx = [&](double border) -> std::optional<PlotPoint> {
        // t is the share of the way from the inside point to the outside one: from x = 8 to x = 12
        // with the border at 10 it is 0.5. The divisor is not 0, as the two points lie on
        // different sides of the border.
        double t = (inside.x - border) / (inside.x - outside.x);
        double y = inside.y * (1 - t) + outside.y * t;
        if (box.ylow <= y && y <= box.yhigh) return PlotPoint{border, y};
        return std::nullopt;
    };
    auto aty = [&](double border) -> std::optional<PlotPoint> {
        double u = (inside.y - border) / (inside.y - outside.y);
        double x = inside.x * (1 - u) + outside.x * u;
        if (box.xlow <= x && x <= box.xhigh) return PlotPoint{x, border};
        return std::nullopt;
    };
    // A point beyond a corner may miss the first border tried. In a box from 0 to 10 each way,
    // going from (5, 5) to (-5, 20) meets the left border at y = 12.5, which is off the box, so
    // the top border is tried and gives x = 1.67.
    std::optional<PlotPoint> crossing;
    if (outside.x < box.xlow) crossing = atx(box.xlow);
    if (!crossing && outside.x > box.xhigh) crossing = atx(box.xhigh);
    if (!crossing && outside.y < box.ylow) crossing = aty(box.ylow);
    if (!crossing && outside.y > box.yhigh) crossing = aty(box.yhigh);
    return crossing;
}

std::vector<PlotPoint> clippoints(const std::vector<double>& x, const std::vector<double>& y, const ClipBox& box) {
    std::size_t rows = std::min(x.size(), y.size());
    // Every entry starts as a missing point, so a row that is skipped below needs no further step.
    std::vector<PlotPoint> clipped(rows);
    auto row = [&](std::size_t j) { return PlotPoint{x[j], y[j]}; };
    for (std::size_t j = 0; j < rows; ++j) {
        PlotPoint p = row(j);
        if (!p.present()) continue;
        if (inside(box, p)) {
            clipped[j] = p;
            continue;
        }
        std::optional<PlotPoint> toward;
        if (j + 1 < rows && inside(box, row(j + 1)))
            toward = row(j + 1);
        else if (j > 0 && inside(box, row(j - 1)))
            toward = row(j - 1);
        if (!toward) continue;
        if (auto crossing = bordercrossing(box, p, *toward)) clipped[j] = *crossing;
    }
    return clipped;
}

std::vector<PlotPoint> drawnpoints(const Curve& curve, const ChartDescription& chart) {
    std::vector<PlotPoint> points;
    if (chart.clip) {
        points = clippoints(curve.x, curve.y, usablebox(*chart.clip));
    } else {
        std::size_t rows = std::min(curve.x.size(), curve.y.size());
        points.reserve(rows);
        for (std::size_t j = 0; j < rows; ++j) points.push_back({curve.x[j], curve.y[j]});
    }
    // This check comes after the cut, so it also covers points that were moved onto a border at 0
    // or below.
    bool logx = chart.x.scale == AxisScale::log10, logy = chart.y.scale == AxisScale::log10;
    for (PlotPoint& p : points) {
        // The point is blanked and not erased, so that the line breaks here instead of joining its
        // neighbours.
        if (!p.present() || (logx && p.x <= 0) || (logy && p.y <= 0)) p = PlotPoint{};
    }
    return points;
}

std::vector<std::vector<PlotPoint>> pointruns(const std::vector<PlotPoint>& points) {
    std::vector<std::vector<PlotPoint>> runs;
    std::vector<PlotPoint> run;
    for (const PlotPoint& p : points) {
        if (p.present()) {
            run.push_back(p);
        } else if (!run.empty()) {
            runs.push_back(std::move(run));
            // A moved-from vector has no specified content; clearing it makes it ready for the
            // next run.
            run.clear();
        }
    }
    // The last run has no missing point after it to close it.
    if (!run.empty()) runs.push_back(std::move(run));
    return runs;
}

Span linearspan(double low, double high) {
    if (!std::isfinite(low) || !std::isfinite(high)) return {0, 1};
    if (low > high) std::swap(low, high);
    if (low == high) return {low - 0.5, high + 0.5};
    return {low, high};
}

Span logspan(const std::vector<double>& values) {
    // 0 stands for "none found yet", which works because only positive values get past the test
    // below.
    double least = 0, most = 0;
    for (double v : values) {
        if (!std::isfinite(v) || v <= 0) continue;
        if (least == 0 || v < least) least = v;
        if (v > most) most = v;
    }
    if (least == 0) return {1, 10};
    double lowpower = std::log10(least), highpower = std::log10(most);
    // A single value of 100 has power 2, widened to 1.5 and 2.5, and the rounding below makes the
    // range 10 to 1000.
    if (lowpower == highpower) {
        lowpower -= 0.5;
        highpower += 0.5;
    }
    // The low power stops one short of the highest, so that the high power always has room for at
    // least one decade above it. Values from 5 to 200 give powers 0 and 3, a range of 1 to 1000.
    lowpower = std::clamp(std::floor(lowpower), lowestpower, highestpower - 1);
    highpower = std::clamp(std::ceil(highpower), lowpower + 1, highestpower);
    return {std::pow(10.0, lowpower), std::pow(10.0, highpower)};
}

ClipBox usablebox(const ClipBox& box) {
    Span x = linearspan(box.xlow, box.xhigh), y = linearspan(box.ylow, box.yhigh);
    return {x.low, x.high, y.low, y.high};
}

bool inlegend(const Curve& curve, const ChartDescription& chart, double plotpixels) {
    if (!curve.listed) return false;
    if (!curve.listedwhenseen || chart.y.scale != AxisScale::linear) return true;
    const Span x = linearspan(chart.x.low, chart.x.high), y = linearspan(chart.y.low, chart.y.high);
    // One pixel in units of the y axis: a range of 0 to 100 on 400 pixels gives 0.25. The floor of
    // 1 prevents a division by 0 on a plot without height.
    const double pixel = (y.high - y.low) / std::max(plotpixels, 1.0);
    const std::size_t rows = std::min(curve.x.size(), curve.y.size());
    for (std::size_t i = 0; i < rows; ++i) {
        // The curve's own values are tested here, before any cut at the clip box.
        const PlotPoint p{curve.x[i], curve.y[i]};
        if (p.present() && p.x >= x.low && p.x <= x.high && p.y - y.low >= pixel) return true;
    }
    return false;
}

}  // namespace kelvor::graphs
