/*
 * Turns a canvas size into the list's rectangle and the graph's descriptions into row texts,
 * holding no state of its own.
 */
#include "tools/graphs/enhanced/engine/itemlist.h"

#include <algorithm>

#include "tools/graphs/enhanced/engine/graphdata.h"

namespace kelvor::plotmill64 {

ListPlace itemlistplace(std::int64_t canvaswidth, std::int64_t canvasheight) {
    ListPlace place;
    // Multiplying first loses less to integer division: 650 gives 1950 / 4 = 487, not 486. A
    // negative size counts as 0.
    place.width = std::max<std::int64_t>(canvaswidth, 0) * 3 / 4;
    place.height = std::max<std::int64_t>(canvasheight, 0) * 3 / 4;
    place.left = (std::max<std::int64_t>(canvaswidth, 0) - place.width) / 2;
    place.top = (std::max<std::int64_t>(canvasheight, 0) - place.height) / 2;
    return place;
}

std::vector<std::string> itemlistrows(const GraphData& g) {
    std::vector<std::string> rows;
    for (std::int64_t i = 1; i <= g.descriptions.bound(); ++i) rows.push_back(g.descriptions[i]);
    return rows;
}

}  // namespace kelvor::plotmill64
