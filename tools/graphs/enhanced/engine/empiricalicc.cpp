// The empirical ICC: each bin's mean observed score at its mean measure, and
// the 95% band of such a mean around the model's expected score.
#include <algorithm>
#include <cmath>

#include "tools/graphs/enhanced/engine/charttables.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/empirical.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/modelgrid.h"

namespace kelvor::plotmill64 {

// Takes every bin row of the item, also those with count 0, in row order.
std::vector<ObservedPoint> wholesample(const GraphData& g, std::int64_t item) {
    std::vector<ObservedPoint> points;
    for (std::int64_t j = 1; j <= g.binmeasures.rows(); ++j)
        points.push_back({g.binmeasures(j, item), g.bincounts(j, item), g.binscores(j, item)});
    return points;
}

// Bins the shifted points, then turns each finished bin into one mean and, with `bands`, two
// limits at the same x. All three series therefore have equal length and order.
IccSeries empiricalicc(const std::vector<ObservedPoint>& points, double shift, std::int64_t rowlimit, bool bands,
                       const EmpiricalInputs& in) {
    const BinFrame f = binframe(in, in.s.xabsolutebutton != 0);
    const ModelGrid& grid = in.grid;
    const std::int64_t expected = grid.igraphlow[typeindex(GraphType::expectedscore)];
    // The item information curve supplies the variance of one observation. Times the count it is
    // the variance of a summed score: 0.5 with 20 observations adds 10 to the bin.
    const std::int64_t variance = grid.igraphlow[typeindex(GraphType::iteminformation)];
    Binning bins(f, rowlimit, 2);
    for (const ObservedPoint& p : points) {
        const double x = p.x + shift;
        // The model variance of one observation where the point lies.
        const double v = bands && std::isfinite(x) ? grid.igraphdata(bisearch(grid, x, 1), variance) * p.count : 0.0;
        const double sums[] = {p.score, v};
        bins.add(x, p.count, sums);
    }
    IccSeries out;
    for (const BinSums& b : bins.finish()) {
        const double xm = b.meanx();
        out.means.push_back({xm, heldin(b.sums[0] / b.count, f.ylow + f.margin, f.yhigh - f.margin)});
        if (!bands) continue;
        // The band is centred on the model's expected score at the bin's mean measure, not on the
        // observed mean.
        const double centre = grid.igraphdata(bisearch(grid, xm, 1), expected);
        const double half = graphmodel::confidencehalfwidth(b.sums[1], b.count);
        // The staggered margins keep the three curves apart where they are cut off. On a y range
        // of 0 to 3 the means stay within 0.03 and 2.97, the upper limit within 0.045 and 2.985,
        // the lower within 0.015 and 2.955.
        out.upper.push_back({xm, heldin(centre + half, f.ylow + 1.5 * f.margin, f.yhigh - 0.5 * f.margin)});
        out.lower.push_back({xm, heldin(centre - half, f.ylow + 0.5 * f.margin, f.yhigh - 1.5 * f.margin)});
    }
    return out;
}

std::vector<ObservedPoint> difclass(const GraphData& g, std::int64_t item, std::int64_t v) {
    std::vector<ObservedPoint> points;
    // A pair that does not occur has places 0 and 0, so the loop from row 1 never runs. Otherwise
    // all rows from first to last are taken unchecked, which relies on a pair's rows standing
    // together.
    const std::int64_t last = std::min(g.bdplace(item, v, 1), g.bdmeas.bound());
    for (std::int64_t r = std::max<std::int64_t>(g.bdplace(item, v, 0), 1); r <= last; ++r)
        points.push_back({g.bdmeas[r], double(g.bdcount[r]), double(g.bdscore[r])});
    return points;
}

void fillpointsicc(ChartTables& chart, std::int64_t column, const std::vector<ObservedPoint>& points, double shift,
                   const EmpiricalInputs& in) {
    const std::int64_t rowlimit = chart.xyplotrowcount;
    // `column` is the y column and the writer wants the x column before it. The shift already went
    // into the binning, so it is passed on as 0.
    writeseries(chart, empiricalicc(points, shift, rowlimit, false, in).means, rowlimit, column - 1, 0, in);
}

void fillempiricalicc(ChartTables& chart, const EmpiricalInputs& in) {
    const std::int64_t rowlimit = chart.xyplotrowcount;
    const IccSeries icc = empiricalicc(wholesample(in.g, in.s.currentitem), itemshift(in), rowlimit, in.s.bands, in);
    writeseries(chart, icc.means, rowlimit, chart.emphighcolumn - 1, 0, in);
    if (!in.s.bands) return;
    // The upper limit takes the first column pair of the band block and the lower limit the next
    // pair, the order in which their layers are laid out.
    writeseries(chart, icc.upper, rowlimit, chart.blowcolumn, 0, in);
    writeseries(chart, icc.lower, rowlimit, chart.blowcolumn + 2, 0, in);
}

}  // namespace kelvor::plotmill64
