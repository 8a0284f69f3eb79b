#pragma once
// The model curves of one item on the measure grid, every curve of the item
// graphs in one pass: category probabilities, expected score, cumulative
// probabilities, information, category information, conditional
// probabilities and the cumulative pairs of the Thurstone plot. The assembly
// copies from it the columns the graph type shows.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "tools/graphs/model/grid.h"

namespace kelvor::plotmill64 {

using graphmodel::Grid;

struct AxisScales;
struct ChartTables;
struct GraphData;

struct ModelGrid {
    // `igraphdata`: row i = grid point i (1..gridsteps + 1); column 1 the x value
    // as drawn, then the curves of item graph type t in columns
    // igraphlow[t]..igraphhigh[t] (t = 1..8; 8 reserved, never written).
    Grid<double> igraphdata;
    std::array<std::int64_t, 9> igraphlow{}, igraphhigh{};
    double maxinfo = 0, maxcinfo = 0;  // y-axis tops of the information graphs
    // What the grid was computed for; a grid for another x-axis kind is stale.
    std::int64_t item = 0;
    std::int64_t absolute = -1;  // the xabsolutebutton it was computed with; -1 none yet

    double x(std::int64_t row) const { return igraphdata(row, 1); }
    std::int64_t points() const { return igraphdata.rows(); }
};

// `currentitem` brought back among the items: below 1 the last, above the last 1.
std::int64_t wrapitem(std::int64_t item, const GraphData& g);

// The grid of `item` (already within the items); x moved by the item's
// measure in axis units when `absolute` is not 0. Nothing (and the message
// text) when the item tables disagree in length.
struct GridFailure {
    std::string message;
};
std::optional<GridFailure> computemodelgrid(ModelGrid& grid, std::int64_t item, std::int64_t absolute,
                                            const GraphData& g, const AxisScales& axes);

// The y ranges of the expected score and the two information graphs for the
// grid's item, rewritten (and shown whole) only where they changed.
void itemyranges(AxisScales& axes, const ModelGrid& grid, const GraphData& g);

// `a5002`: the model expected score of any item (held among the items) into
// the chart: x + `shift` into column - 1 and the score on the item's own
// categories into `column`, rows 1..xyplotrowcount of the grid; the layer
// that owns `column` becomes a model curve.
void expectedscorecurve(ChartTables& chart, std::int64_t item, std::int64_t column, double shift, const GraphData& g,
                        const AxisScales& axes);

// The same for the item's information (the variance of its score).
void informationcurve(ChartTables& chart, std::int64_t item, std::int64_t column, double shift, const GraphData& g,
                      const AxisScales& axes);

// The row whose value in `column` is nearest to x, by bisection over a
// rising column; a tie gives the lower row.
std::int64_t bisearch(const ModelGrid& grid, double x, std::int64_t column);

// Measures in logits per axis unit: 1 / |Uscale|, a Uscale of 0 counting as 1.
double axisunits(const GraphData& g);

}  // namespace kelvor::plotmill64
