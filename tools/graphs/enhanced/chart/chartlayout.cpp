#include "tools/graphs/enhanced/chart/chartlayout.h"

#include <algorithm>
#include <cstdint>

#include "tools/graphs/enhanced/engine/axes.h"
#include "tools/graphs/enhanced/engine/charttables.h"
#include "tools/graphs/enhanced/engine/displaystate.h"

namespace kelvor::plotmill64 {

namespace {

// The plot rectangle's fixed distances from the chart's edges; below it
// either the legend's band and 50 pixels or 60 pixels without a legend.
constexpr int plottop = 40, plotright = 25, abovelegend = 50, withoutlegend = 60;
// Installed faces standing for the title's serif and the axes' sans serif.
constexpr char titleface[] = "DejaVu Serif", axisface[] = "DejaVu Sans";
constexpr int edgecolor = 6;  // the colour-table entry that edges every marker

int divisions(std::int64_t n) { return int(std::clamp<std::int64_t>(n, 0, 1000)); }

// A colour number the table has, else one outside it (drawn black).
int colourindex(std::int64_t code, std::size_t tablesize) {
    return code >= 0 && std::uint64_t(code) < tablesize ? int(code) : -1;
}

std::vector<double> points(std::span<const double> column) {
    // Row 0 carries no point.
    return column.size() > 1 ? std::vector<double>(column.begin() + 1, column.end()) : std::vector<double>();
}

}  // namespace

graphs::ChartDescription describechart(ChartTables& t, const AxisScales& axes, DisplayState& s) {
    graphs::ChartDescription d;
    t.layersfromtable();
    const std::size_t xtype = std::size_t(std::clamp<std::int64_t>(s.xtype, 1, 2));
    const std::size_t ytype = std::size_t(std::clamp<std::int64_t>(s.ytype, 1, kGraphTypes));
    const XTemplate& x = axes.xhold[xtype];
    const YTemplate& y = axes.yhold[ytype];

    d.title = t.mbstitle;
    d.titlefont = {titleface, 18, true, true};
    d.axistitlefont = {axisface, 12, true, true};
    d.colors.assign(s.colorarray.begin(), s.colorarray.end());
    d.plotbackground = s.plotareacolour;
    d.grid = 0xFFFFFF;
    const int left = int(std::clamp<std::int64_t>(s.leftmargin, 0, 100000));
    const int legendband = int(std::clamp<std::int64_t>(s.bottommargin, 0, 100000));
    d.plotmargins =
        graphs::Margins{left, plottop, plotright, t.MBSLegendVisible ? abovelegend + legendband : withoutlegend};
    d.legend.visible = t.MBSLegendVisible;
    d.legend.corner = graphs::Legend::Corner{left, legendband};
    d.legend.font = {"", 9, false, false};
    d.clip = graphs::ClipBox{x.xlowshown, x.xhighshown, y.ylowshown, y.yhighshown};

    d.x.title = t.mbsxtitle;
    d.x.linewidth = 3;
    d.x.low = x.xlowshown;
    d.x.high = x.xhighshown;
    d.x.divisions = divisions(x.xdivisions);
    d.x.labels = x.xdivisions >= 1 ? graphs::TickLabels::twodecimals : graphs::TickLabels::automatic;
    d.y.title = t.mbsytitle;
    d.y.linewidth = 3;
    d.y.low = y.ylowshown;
    d.y.high = y.yhighshown;
    d.y.divisions = divisions(y.ydivisions);
    if (graphmodel::randomnesstype(s.graphtype())) {
        d.y.scale = graphs::AxisScale::log10;
    } else if (s.graphtype() != GraphType::testcharacteristic) {
        d.y.labels = graphs::TickLabels::twodecimals;
    }

    s.colorcode = 0;
    for (std::int64_t k = 1; k <= t.layerend; ++k) {
        const LayerRecord& layer = t.layer(k);
        if (!layer.mbsdisplay) continue;
        t.dataXY.put(2 * k - 1, 0, kNoValue);
        t.dataXY.put(2 * k, 0, kNoValue);
        s.colorcode = layer.mbscolorcode;
        const bool empirical = layer.mbspointsize != 0;
        graphs::Curve c;
        c.line = !empirical || s.emplines == 0 || s.emplines == 1;
        c.markers = empirical && (s.emplines == 0 || s.emplines == 2) && s.RHO == 0;
        if (!c.line && !c.markers) continue;
        c.name = layer.mbscurvenames;
        c.x = points(t.dataXY.column(2 * k - 1));
        c.y = points(t.dataXY.column(2 * k));
        c.color = colourindex(layer.mbscolorcode, d.colors.size());
        c.linewidth = double(layer.mbslinewidth);
        c.dashed = layer.mbslinestyle == kDashed;
        c.markersize = double(layer.mbspointsize);
        c.markerfill = c.color;
        c.markeredge = edgecolor;
        // Only lines carry names into the legend; a model category
        // probability only when it shows above the axis.
        c.listed = c.line;
        c.listedwhenseen = s.graphtype() == GraphType::categoryprobability && !empirical;
        d.curves.push_back(std::move(c));
    }
    return d;
}

}  // namespace kelvor::plotmill64
