#pragma once
// What both graph programs hand to the chart drawing: curves of points with
// their looks, two axes, titles, legend and plot rectangle. Plain data, so
// the engines fill it without Qt; drawchart.h turns it into a chart.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace kelvor::graphs {

// A missing point: its line breaks there and it gets no marker.
inline constexpr double nopoint = std::numeric_limits<double>::quiet_NaN();

using Rgb = std::uint32_t;  // 0xRRGGBB

struct Curve {
    std::string name;          // its legend entry
    std::vector<double> x, y;  // point i is (x[i], y[i]); NaN or infinity in either is missing
    int color = 0;             // index into ChartDescription::colors; outside the table black
    double linewidth = 1;      // pixels
    bool dashed = false;       // 5 pixels on, 5 off
    bool line = true;          // drawn as a line, one run between missing points
    bool markers = false;      // an "X" at every point
    double markersize = 10;    // pixels, the side of the marker's square
    int markerfill = 0;        // colour indexes of the marker's inside and edge
    int markeredge = 0;
    bool listed = true;  // one legend entry, on the line if there is one
    // A probability curve: listed only when it rises a pixel above the y
    // axis's low end somewhere in the x axis's range (see chartpoints.h).
    bool listedwhenseen = false;
};

enum class AxisScale { linear, log10 };
// twodecimals: "1,234.50"; shortest: as few digits as the value needs, "-4.5".
enum class TickLabels { automatic, twodecimals, shortest };

struct Axis {
    std::string title;
    AxisScale scale = AxisScale::linear;
    // The fixed range of a linear axis; a log axis takes its range from the
    // positive values drawn. Equal ends are widened by 0.5 each way.
    double low = 0, high = 1;
    int divisions = 10;  // ticks at low + i (high - low) / divisions; 0 or less: one span
    TickLabels labels = TickLabels::automatic;
    double linewidth = 1;      // pixels of the axis line
    bool scalevisible = true;  // the tick labels drawn
};

struct Font {
    std::string family;  // empty: the application's font
    double points = 0;   // 0 or less: the family's own size
    bool bold = false, italic = false;
};

// The stretch of the chart kept clear on each side of the plot rectangle.
struct Margins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Where a drawn curve is cut: a point outside is moved onto the border towards
// its inside neighbour, or dropped when it has none (see chartpoints.h).
struct ClipBox {
    double xlow = 0, xhigh = 0, ylow = 0, yhigh = 0;
};

struct Legend {
    bool visible = true;
    // The legend's top-left corner, `left` from the chart's left edge and
    // `frombottom` above its bottom edge; none: below the plot, laid out by
    // the chart. Entries run left to right in curve order, wrapping at the
    // chart's right edge. Only whole rows show: the box ends under the last
    // row that fits above `clearbelow` pixels kept clear at the chart's
    // bottom edge.
    struct Corner {
        int left = 0, frombottom = 0;
        int clearbelow = 0;
    };
    std::optional<Corner> corner;
    Font font;
};

struct ChartDescription {
    std::string title;
    Font titlefont, axistitlefont;
    Axis x, y;
    std::vector<Curve> curves;  // drawn in order, each over the ones before it
    std::vector<Rgb> colors;    // the colour table the curves index
    Rgb plotbackground = 0xFFFFFF;
    std::optional<Rgb> grid;             // grid lines at the ticks; none: no grid
    std::optional<Margins> plotmargins;  // none: the chart lays the plot out itself
    std::optional<ClipBox> clip;         // none: curves are drawn whole, cut by the plot frame
    Legend legend;
};

}  // namespace kelvor::graphs
