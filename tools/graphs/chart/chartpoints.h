#pragma once
// The arithmetic of the drawing, without Qt: the points each curve hands to
// the chart after cutting at the clip box and leaving out what a log axis
// cannot show, its runs between missing points, and the axis ranges.
#include <optional>
#include <vector>

#include "tools/graphs/chart/chartdescription.h"

namespace kelvor::graphs {

struct PlotPoint {
    double x = nopoint, y = nopoint;
    bool present() const;  // both values finite
};

struct Span {
    double low = 0, high = 1;
};

// Where the segment from a point outside the box to one inside crosses the
// box's border. The borders are tried in the order left, right, bottom, top;
// the first whose crossing lies on the box wins. None when none does.
std::optional<PlotPoint> bordercrossing(const ClipBox& box, PlotPoint outside, PlotPoint inside);

// The points of a curve cut at the box, one per row (missing where a row
// gives none). A point inside or on the border stays. One outside is moved
// onto the border towards the next row's point when that lies inside, else
// towards the previous row's, else it is dropped; so an outside stretch keeps
// only its two ends, each on the border, and a curve that leaves for good
// stops there.
std::vector<PlotPoint> clippoints(const std::vector<double>& x, const std::vector<double>& y, const ClipBox& box);

// The points of a curve as the chart draws them: cut at the description's
// clip box when it has one, with values of 0 or less left out on a log axis,
// and rows beyond the shorter of x and y dropped.
std::vector<PlotPoint> drawnpoints(const Curve& curve, const ChartDescription& chart);

// The stretches of present points between missing ones, in order.
std::vector<std::vector<PlotPoint>> pointruns(const std::vector<PlotPoint>& points);

// A linear range the chart can show: ends swapped when reversed, equal ends
// widened by 0.5 each way, 0 to 1 when an end is not finite.
Span linearspan(double low, double high);

// A log range in whole powers of ten around the positive values given; one
// value alone is widened by half a power each way first; 1 to 10 without any.
Span logspan(const std::vector<double>& values);

// The clip box with both of its ranges made usable as linearspan does.
ClipBox usablebox(const ClipBox& box);

// Whether the curve has a legend entry on a plot `plotpixels` high: a listed
// curve does, except one marked `listedwhenseen` whose every point within
// the x axis's range stays less than a pixel above the y axis's low end (a
// Poisson scale's far categories, flat on the axis, are not listed).
bool inlegend(const Curve& curve, const ChartDescription& chart, double plotpixels);

}  // namespace kelvor::graphs
