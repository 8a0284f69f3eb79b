// Graph type 12: the curves marked in the "Multiple ICCs" grid, every curve
// of one item in that item's colour; the empirical layers first, then the
// model layers, then the information layers, each group in item order.
#include <algorithm>
#include <array>
#include <vector>

#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/empirical.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/graphengine.h"
#include "tools/graphs/enhanced/engine/selectiongraphs.h"
#include "tools/graphs/enhanced/engine/selections.h"
#include "tools/graphs/enhanced/engine/windowcontrols.h"

namespace kelvor::plotmill64 {

namespace {

constexpr std::int64_t kMultipleItems = 12;
// The three mark columns in the order their layers come.
constexpr std::array<std::int64_t, 3> kLayerOrder = {kEmpiricalMark, kModelMark, kInformationMark};
constexpr std::array<const char*, 3> kPrefix = {"M-", "E-", "I-"};  // by mark column

// One layer: the grid row (item - 1) and the mark column it was made for.
struct Placed {
    std::int64_t row, kind;
};

}  // namespace

bool multipleitemgraph(GraphEngine& e, ChartTables& next, bool& pointspresent) {
    const SelectionGrid& marks = e.s.multicc;
    GraphData& g = e.g;
    DisplayState& s = e.s;
    auto marked = [&](std::int64_t r, std::int64_t k) { return !marks.Cell(r, k).empty(); };
    auto anymark = [&](std::int64_t r) { return marked(r, 0) || marked(r, 1) || marked(r, 2); };

    // The marked items and the categories they span together.
    std::array<std::int64_t, 3> count{};
    bool found = false;
    std::int64_t bottom = 0, top = 0;
    for (std::int64_t r = 0; r <= marks.LastIndex(); ++r) {
        if (!anymark(r)) continue;
        for (std::int64_t k = 0; k < 3; ++k) count[std::size_t(k)] += marked(r, k) ? 1 : 0;
        s.currentitem = r + 1;
        const std::int64_t b = g.bottomcategories[r + 1], t = b + g.topcategories[r + 1];
        bottom = found ? std::min(bottom, b) : b;
        top = found ? std::max(top, t) : t;
        found = true;
    }
    if (!found || top == bottom) return false;

    YTemplate& y = e.axes.yhold[kMultipleItems];
    y.yhighvalue = double(top);
    y.ylowvalue = double(bottom);
    std::int64_t span = top - bottom;
    if (count[kInformationMark] != 0) {
        y.ylowvalue = 0;
        span = top;
    }
    y.ydivisions = span > 3 ? span : 4 * span;
    showwholeyrange(e.axes, kMultipleItems);
    // The divisions slider shows the divisions this graph has just been given.
    e.window.sliderreset(SliderGroup::ydivisions, double(y.ydivisions));

    std::vector<Placed> layers{{0, 0}};  // from 1
    for (std::int64_t kind : kLayerOrder)
        for (std::int64_t r = 0; r <= marks.LastIndex(); ++r)
            if (marked(r, kind)) layers.push_back({r, kind});
    const std::int64_t layerend = std::int64_t(layers.size()) - 1;
    next.layerend = layerend;
    next.xyplotcolumncount = 2 * layerend;
    next.sizelayers(layerend);

    // Colours by item, in row order.
    s.colorcode = 0;
    std::vector<std::int64_t> colour(std::size_t(marks.ListCount()), 0);
    for (std::int64_t r = 0; r <= marks.LastIndex(); ++r)
        if (anymark(r)) colour[std::size_t(r)] = nextcolor(s);
    for (std::int64_t k = 1; k <= layerend; ++k) {
        const Placed& p = layers[std::size_t(k)];
        const bool empirical = p.kind == kEmpiricalMark;
        style(next.layer(k), kPrefix[std::size_t(p.kind)] + marks.Cell(p.row, kItemLabel), colour[std::size_t(p.row)],
              empirical ? 2 : 3, kSolid, empirical ? 10 : 0);
        if (empirical) pointspresent = true;
    }

    std::int64_t rows = 0;
    s.zones = s.bands = false;
    s.expectedcurve = count[kModelMark] > 0;
    if (count[kModelMark] > 0 || count[kInformationMark] > 0) rows = e.grid.points();
    s.empiricalcurve = count[kEmpiricalMark] > 0;
    if (s.empiricalcurve) rows = std::max(rows, g.binmeasures.rows());
    next.xyplotrowcount = rows;
    next.redimdataxy();

    const EmpiricalInputs in{g, s, e.axes, e.grid};
    for (std::int64_t k = 1; k <= layerend; ++k) {
        const std::int64_t item = layers[std::size_t(k)].row + 1;
        // Every curve of an item takes the model curve's shift.
        const double shift = itemshift(in, item);
        switch (layers[std::size_t(k)].kind) {
            case kEmpiricalMark: fillpointsicc(next, 2 * k, wholesample(g, item), shift, in); break;
            case kModelMark: expectedscorecurve(next, item, 2 * k, shift, g, e.axes); break;
            default: informationcurve(next, item, 2 * k, shift, g, e.axes);
        }
    }
    return true;
}

}  // namespace kelvor::plotmill64
