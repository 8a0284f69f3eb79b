#pragma once
// The empirical curves: what the persons actually did, pooled into bins along
// the measure axis and written beside the model curves. The observed-mean ICC
// with its 95% bands, the observed shares of categories and of response
// options, and the outfit and infit mean-squares of an item or of the test.
// Every series is handed to the smoothing spline before it reaches the chart,
// so one smoothing constant turns all of them from points into curves.
#include <cstdint>
#include <span>
#include <vector>

#include "tools/graphs/model/empiricalbins.h"
#include "tools/graphs/model/smoothingspline.h"

namespace kelvor::plotmill64 {

struct AxisScales;
struct ChartTables;
struct DisplayState;
struct GraphData;
struct ModelGrid;

// What the builders read.
struct EmpiricalInputs {
    const GraphData& g;
    const DisplayState& s;
    const AxisScales& axes;
    const ModelGrid& grid;
};

// The y limits and the bins of one graph: y limits are the graph type's range
// cut toward zero to whole numbers, the margin 1% of their span; the first
// bin ends one bin width above the low end of the x range.
struct BinFrame {
    double ylow = 0, yhigh = 0, margin = 0;
    double firstedge = 0;
    double width = 0;  // the bin width of the x axis in use
};
// `absoluteedges`: the bins start from the absolute x range's low end, else
// from the relative one's (`setupbins`).
BinFrame binframe(const EmpiricalInputs& in, bool absoluteedges);

// v held within [low, high] (the shared rule).
inline double heldin(double v, double low, double high) { return graphmodel::heldin(v, low, high); }

// One bin's sums: observations, observations × measure, and the curve's own.
using BinSums = graphmodel::BinSums<double>;

// The shared pooling (graphmodel::Binning) on the frame's edges; after
// `rowlimit` rows every further point is pooled into one bin, which is merged
// into the last row (`empa5001`, `empa10001`).
class Binning : public graphmodel::Binning<double> {
public:
    Binning(const BinFrame& frame, std::int64_t rowlimit, std::size_t sums)
        : graphmodel::Binning<double>(frame.firstedge, frame.width, rowlimit, sums,
                                      graphmodel::BinOverflow::mergeIntoLast) {}
};

using Series = std::vector<graphmodel::BinPoint<double>>;

// A series into the chart as the smoothing constant says: its points unchanged
// (the layer's kind becomes points) or the smoothing spline sampled on
// `curverows` rows (a curve); x + `xshift` into column `xycolumn`, y into the
// next, rows 1 on (`fitsmoothingspline`).
void writeseries(ChartTables& chart, const Series& points, std::int64_t curverows, std::int64_t xycolumn, double xshift,
                 const EmpiricalInputs& in);

// The axis-unit shift of the current item's curves on the absolute x axis.
double itemshift(const EmpiricalInputs& in);
// The same for `item`: 0 on the relative axis or past the items' measures.
double itemshift(const EmpiricalInputs& in, std::int64_t item);

// One observed point of an item: measure, count and total observed score.
struct ObservedPoint {
    double x = 0, count = 0, score = 0;
};
// The whole sample's points of `item`, in the file's order.
std::vector<ObservedPoint> wholesample(const GraphData& g, std::int64_t item);

// The empirical ICC of one curve: each bin's mean measure with its mean
// observed score held inside the y range, and with `bands` the model's
// expected score there ± 1.96 standard errors of the bin's mean.
struct IccSeries {
    Series means, upper, lower;
};
IccSeries empiricalicc(const std::vector<ObservedPoint>& points, double shift, std::int64_t rowlimit, bool bands,
                       const EmpiricalInputs& in);

// Graph type 2: the current item's curve into the empirical layer and, with
// bands, the two band layers the assembly laid out (`computeempirical`).
void fillempiricalicc(ChartTables& chart, const EmpiricalInputs& in);

// The points of DIF class `v` of `item` (its `bdplace` rows), in the file's
// order.
std::vector<ObservedPoint> difclass(const GraphData& g, std::int64_t item, std::int64_t v);
// Graph types 12 and 13: the curve of `points` (an item's whole sample, or a
// DIF class's) moved by `shift`, without bands, into the layer whose y column
// is `column` (`miccempcomputj`, and `computeempirical` for a DIF layer).
void fillpointsicc(ChartTables& chart, std::int64_t column, const std::vector<ObservedPoint>& points, double shift,
                   const EmpiricalInputs& in);

// The observed shares of the current item's categories (`categoryshares`) or
// response options (`optionshares`) by bin, one curve a layer from column
// `firstcolumn` on. Fewer than two curves give none. Each option curve goes
// to the layer of its own slot.
void fillcategoryshares(ChartTables& chart, std::int64_t firstcolumn, const EmpiricalInputs& in);
void filloptionshares(ChartTables& chart, std::int64_t firstcolumn, const EmpiricalInputs& in);

// Graph types 8 and 11: the point table made anew with 6 columns and at
// least 2 rows, the outfit mean-square (mean of the first randomness sum) and
// the infit variance ratio (third sum over second, 0 where the second is not
// above 0) of each bin into the layers from `emplowcolumn` on. Type 11 bins
// the test's points against the absolute axis without an item's shift
// (`computefitcurves`).
void fillrandomness(ChartTables& chart, const EmpiricalInputs& in);

}  // namespace kelvor::plotmill64
