// The empirical ICC: each bin's mean observed score at its mean measure, and
// the 95% band of such a mean around the model's expected score.
#include <cmath>

#include "tools/graphs/enhanced/engine/charttables.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/empirical.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/modelgrid.h"

namespace kelvor::plotmill64 {

std::vector<ObservedPoint> wholesample(const GraphData& g, std::int64_t item) {
    std::vector<ObservedPoint> points;
    for (std::int64_t j = 1; j <= g.edata1j.rows(); ++j)
        points.push_back({g.edata1j(j, item), g.edata3j(j, item), g.edata2j(j, item)});
    return points;
}

IccSeries empiricalicc(const std::vector<ObservedPoint>& points, double shift, std::int64_t rowlimit, bool bands,
                       const EmpiricalInputs& in) {
    const BinFrame f = binframe(in, in.s.xabsolutebutton != 0);
    const ModelGrid& grid = in.grid;
    const std::int64_t expected = grid.igraphlow[2], variance = grid.igraphlow[4];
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
        const double centre = grid.igraphdata(bisearch(grid, xm, 1), expected);
        const double half = graphmodel::confidencehalfwidth(b.sums[1], b.count);
        out.upper.push_back({xm, heldin(centre + half, f.ylow + 1.5 * f.margin, f.yhigh - 0.5 * f.margin)});
        out.lower.push_back({xm, heldin(centre - half, f.ylow + 0.5 * f.margin, f.yhigh - 1.5 * f.margin)});
    }
    return out;
}

void fillempiricalicc(ChartTables& chart, const EmpiricalInputs& in) {
    const std::int64_t rowlimit = chart.xyplotrowcount;
    const IccSeries icc =
        empiricalicc(wholesample(in.g, in.s.fcountji), itemshift(in), rowlimit, in.s.bands, in);
    writeseries(chart, icc.means, rowlimit, chart.emphighcolumn - 1, 0, in);
    if (!in.s.bands) return;
    writeseries(chart, icc.upper, rowlimit, chart.blowcolumn, 0, in);
    writeseries(chart, icc.lower, rowlimit, chart.blowcolumn + 2, 0, in);
}

}  // namespace kelvor::plotmill64
