#include "tools/graphs/enhanced/engine/graphdata.h"

namespace kelvor::plotmill64 {

GraphData::GraphData() {
    // The arrays that start with one element (0, 0), and the test-curve
    // column ranges 0..2; every other array starts empty.
    for (BinGrid<double>* e :
         {&binmeasures, &binscores, &bincounts, &binrandomfirst, &binrandomsecond, &binrandomthird})
        e->resize(0, 0);
    for (Grid<double>* e : {&empcatcnt, &empcatmeas, &empoptcnt, &empoptmeas}) e->resize(0, 0);
    tgraphlow.resize(2);
    tgraphhigh.resize(2);
}

std::int64_t GraphData::bdplace(std::int64_t a, std::int64_t b, int end) const {
    const auto found = bdplacerows.find({a, b});
    if (found == bdplacerows.end()) return 0;
    return end == 0 ? found->second.first : found->second.second;
}

}  // namespace kelvor::plotmill64
