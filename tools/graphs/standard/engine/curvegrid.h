#pragma once
// The model curves of the current item over the measure grid, one row of
// `igraphdata` per curve: category probabilities, expected score, cumulative
// probabilities, item and category information, conditional probabilities
// and the Thurstone pairs; then the natural y ranges of types 2, 4 and 5,
// the graph type to show and the replot.
#include <cstdint>
#include <vector>

namespace kelvor::graphmodel {
struct MeasureGrid;
}

namespace kelvor::plotmill32 {

class EngineHost;
struct GraphState;

// The response scale of item `item` as the model arithmetic takes it: its
// model type, its top category held to what the probability vector holds,
// and copies of its thresholds and category codes 0..top.
struct ItemModel {
    std::int32_t modeltype = 0, top = 0;
    std::vector<float> thresholds;
    std::vector<std::int32_t> status;
};
ItemModel itemmodel(const GraphState& s, std::int32_t item);

// The measure grid of the model curves: its spacing and start in axis units,
// |Uscale| axis units to the logit.
graphmodel::MeasureGrid measuregrid(const GraphState& s);

// The curves of item `currentitem` (wrapped into 1..N first), then `ytype` :=
// `graphtype` and the host's replot with `replot`. Data that do not fit
// together (no items) show the bug message and end the program (status 1).
void recomputemodelcurves(EngineHost& host, GraphState& s, std::int32_t graphtype, std::int32_t replot);

// The largest information of an item's curves rounded up to a whole number,
// and the natural y range of information graph `type` made 0 to it, one
// division a unit (four up to 3), when it differs. Returns the rounded value.
float informationaxis(GraphState& s, std::int32_t type, float largest);

// The first and last `igraphdata` row of each curve kind 1..8 for top
// category `top`: 6 × top + 5 rows after the row of measures.
void curverows(std::int32_t top, GraphState& s);

}  // namespace kelvor::plotmill32
