// The binning and the smoothing hand-over that every empirical curve shares.
#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/graphs/enhanced/engine/axes.h"
#include "tools/graphs/enhanced/engine/charttables.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/empirical.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/modelgrid.h"
#include "tools/graphs/handover/numbers.h"

namespace kelvor::plotmill64 {

// Both table indexes are clamped first, so a graph type or x type outside its range still selects
// an existing record.
BinFrame binframe(const EmpiricalInputs& in, bool absoluteedges) {
    const YTemplate& y = in.axes.yhold[std::size_t(std::clamp<std::int64_t>(in.s.ytype, 0, kGraphTypes))];
    const XTemplate& x = in.axes.xhold[std::size_t(std::clamp<std::int64_t>(in.s.xtype, 1, 2))];
    BinFrame f;
    f.ylow = double(graphs::wholepart(y.ylowvalue));
    f.yhigh = double(graphs::wholepart(y.yhighvalue));
    // One percent of the y range: limits 0 and 3 give 0.03. Callers hold points this far inside
    // the frame.
    f.margin = (f.yhigh - f.ylow) * 0.01;
    f.width = x.xbinwidth;
    // The first edge lies one width above the low end of the range: a low end of -4 with width 0.5
    // gives -3.5.
    f.firstedge = (absoluteedges ? in.g.rlowvalueAbs : in.g.rlowvalueRel) + f.width;
    return f;
}

void writeseries(ChartTables& chart, const Series& points, std::int64_t curverows, std::int64_t xycolumn, double xshift,
                 const EmpiricalInputs& in) {
    // The smoother takes an int, so a negative count becomes 0 and a huge one is capped instead of
    // wrapping.
    const int rows = int(std::clamp<std::int64_t>(curverows, 0, std::numeric_limits<int>::max()));
    const graphmodel::SmoothedCurve curve = graphmodel::smoothCurve<double>(
        std::span<const graphmodel::BinPoint<double>>(points), in.s.RHO, in.g.userscale, rows, xshift);
    // `xycolumn` is the x column of an x, y pair, so columns 1 and 3 belong to layers 1 and 2.
    chart.layer((xycolumn + 1) / 2).mbscurvekind = curve.smoothed ? kModelCurve : kEmpiricalPoints;
    std::int64_t row = 0;
    for (const graphmodel::CurvePoint& p : curve.rows) {
        ++row;
        chart.chartsetdataXY(row, xycolumn, p.x, 0);
        chart.chartsetdataXY(row, xycolumn + 1, p.y, 0);
    }
}

double itemshift(const EmpiricalInputs& in) { return itemshift(in, in.s.currentitem); }

double itemshift(const EmpiricalInputs& in, std::int64_t item) {
    if (in.s.xabsolutebutton == 0) return 0;
    const double shift = axisunits(in.g) * in.g.dlogit[item];
    // A shift that is infinite or not a number would spoil every point it is added to, so it
    // counts as none.
    return std::isfinite(shift) ? shift : 0.0;
}

}  // namespace kelvor::plotmill64
