// The randomness curves of an item (graph type 8) and of the test (type 11):
// by bin, the mean squared standardized residual (outfit) and the ratio of the
// squared residuals to the model variance (infit).
#include <algorithm>

#include "tools/graphs/enhanced/engine/charttables.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/empirical.h"
#include "tools/graphs/enhanced/engine/graphdata.h"

namespace kelvor::plotmill64 {

void fillrandomness(ChartTables& chart, const EmpiricalInputs& in) {
    const GraphData& g = in.g;
    const bool test = in.s.graphtype() == GraphType::testrandomness;
    const std::int64_t n = std::max<std::int64_t>(test ? g.randomnessmeasures.bound() : g.binmeasures.rows(), 0);
    chart.xyplotrowcount = std::max<std::int64_t>(n, 2);
    chart.xyplotcolumncount = 6;
    chart.redimdataxy();

    // The test's points lie on the absolute axis, where its graph is drawn.
    const BinFrame f = binframe(in, test || in.s.xabsolutebutton != 0);
    const double shift = test ? 0.0 : itemshift(in);
    const std::int64_t item = in.s.currentitem;
    Binning bins(f, chart.xyplotrowcount, 3);
    for (std::int64_t j = 1; j <= n; ++j) {
        if (test) {
            const double sums[] = {g.randomnessfirst[j], g.randomnesssecond[j], g.randomnessthird[j]};
            bins.add(g.randomnessmeasures[j] + shift, g.randomnesscounts[j], sums);
        } else {
            const double sums[] = {g.binrandomfirst(j, item), g.binrandomsecond(j, item), g.binrandomthird(j, item)};
            bins.add(g.binmeasures(j, item) + shift, g.bincounts(j, item), sums);
        }
    }
    Series outfit, infit;
    for (const BinSums& b : bins.finish()) {
        const double xm = b.meanx();
        outfit.push_back({xm, graphmodel::outfitmeansquare(b)});
        infit.push_back({xm, graphmodel::infitvarianceratio(b)});
    }
    writeseries(chart, outfit, chart.xyplotrowcount, chart.emplowcolumn, 0, in);
    writeseries(chart, infit, chart.xyplotrowcount, chart.emplowcolumn + 2, 0, in);
}

}  // namespace kelvor::plotmill64
