/*
 * Gives the empirical grids their first element and offers checked reads of the DIF row map and
 * the model-curve cells, both answering 0 for a place that is not held.
 */
#include "tools/graphs/standard/engine/graphstate.h"

namespace kelvor::plotmill32 {

GraphState::GraphState() {
    // The empirical arrays start with the one element (0, 0); the others
    // start without elements.
    for (BinGrid<float>* e : {&binmeasures, &binscores, &bincounts, &binrandomfirst, &binrandomsecond, &binrandomthird})
        e->resize(0, 0);
}

std::int32_t GraphState::bdplace(std::int32_t g, std::int32_t c, int end) const {
    const auto found = bdplacerows.find({g, c});
    if (found == bdplacerows.end()) return 0;
    return end == 0 ? found->second.first : found->second.second;
}

float GraphState::igraphdata(std::int32_t point, std::int32_t row) const {
    if (point < 1 || point > igraphpoints || row < 1 || row > igraphrows) return 0;
    // Cells lie point by point: with 8 rows, point 3 and row 2 give element 2 * 8 + 1 = 17.
    return igraphcells[static_cast<std::size_t>(point - 1) * static_cast<std::size_t>(igraphrows) +
                       static_cast<std::size_t>(row - 1)];
}

}  // namespace kelvor::plotmill32
