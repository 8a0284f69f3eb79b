// Graph type 13: the DIF curves of the current item chosen in "Non-Uniform
// DIF": its model curve, its whole sample's empirical curve, and for each
// class the model curve moved by the class's uniform DIF value and the class's
// own empirical curve, both in the class's colour.
#include <vector>

#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/empirical.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/graphengine.h"
#include "tools/graphs/enhanced/engine/selectiongraphs.h"
#include "tools/graphs/enhanced/engine/windowcontrols.h"

namespace kelvor::plotmill64 {

namespace {

constexpr std::int64_t kDifGraph = 13;

// One layer: the DIF row it was made for and whether it holds observed points.
struct Placed {
    std::int64_t row;
    bool empirical;
};

}  // namespace

bool difgraph(GraphEngine& e, ChartTables& next, bool& pointspresent) {
    GraphData& g = e.g;
    DisplayState& s = e.s;
    if (g.difnumber < 1) {
        e.window.message("Less than two active DIF groups. Graph not displayed.", false);
        return false;
    }
    s.zones = s.bands = false;
    s.colorcode = 0;
    std::vector<Placed> layers{{0, false}};  // from 1
    std::int64_t models = 0, empiricals = 0;
    auto add = [&](std::int64_t row, const std::string& name, std::int64_t colour, bool empirical) {
        layers.push_back({row, empirical});
        LayerRecord look;
        style(look, name, colour, empirical ? 2 : 3, 0, empirical ? 10 : 0);
        look.mbscurvekind = empirical ? kEmpiricalPoints : kModelCurve;
        next.sizelayers(std::int64_t(layers.size()) - 1);
        next.mbsline.back() = look;
        (empirical ? empiricals : models) += 1;
        if (empirical) pointspresent = true;
    };
    const List<bool>& chosen = g.difcurveselect;
    if (chosen[g.difmodel]) add(g.difmodel, "Model", nextcolor(s), false);
    if (chosen[g.difempiricalall]) add(g.difempiricalall, "Empirical", nextcolor(s), true);
    for (std::int64_t v = 1; v <= g.difnumber; ++v) {
        const std::int64_t uniform = g.difempiricalall + v;
        if (!chosen[v] && !chosen[uniform]) continue;
        const std::int64_t colour = nextcolor(s);
        if (chosen[uniform]) add(uniform, g.difcode[v] + "-un.", colour, false);
        if (chosen[v]) add(v, g.difcode[v] + "-nu.", colour, true);
    }
    const std::int64_t layerend = std::int64_t(layers.size()) - 1;
    if (layerend == 0) return false;
    next.layerend = layerend;
    next.xyplotcolumncount = 2 * layerend;

    const std::int64_t item = s.currentitem;
    const std::int64_t bottom = g.bottomcategories[item], span = g.topcategories[item];
    YTemplate& y = e.axes.yhold[kDifGraph];
    y.ylowvalue = double(bottom);
    y.yhighvalue = double(bottom + span);
    y.ydivisions = span < 4 ? 4 * span : span;
    showwholeyrange(e.axes, kDifGraph);
    // The divisions slider shows the divisions this graph has just been given.
    e.window.sliderreset(SliderGroup::ydivisions, double(y.ydivisions));

    std::int64_t rows = 0;
    s.expectedcurve = models > 0;
    if (s.expectedcurve) rows = e.grid.points();
    s.empiricalcurve = empiricals > 0;
    if (s.empiricalcurve) rows = std::max(rows, g.binmeasures.rows());
    next.xyplotrowcount = rows;
    next.redimdataxy();

    const EmpiricalInputs in{g, s, e.axes, e.grid};
    const double shift = itemshift(in);
    for (std::int64_t k = 1; k <= layerend; ++k) {
        const Placed& p = layers[std::size_t(k)];
        if (p.empirical) {
            fillpointsicc(next, 2 * k, p.row == g.difempiricalall ? wholesample(g, item) : difclass(g, item, p.row),
                          shift, in);
        } else {
            // Uniform DIF values are logits, like the items' measures.
            const double uniform =
                p.row == g.difmodel ? 0.0 : axisunits(g) * g.uniformdif(item, p.row - g.difempiricalall);
            expectedscorecurve(next, item, 2 * k, shift + uniform, g, e.axes);
        }
    }
    return true;
}

}  // namespace kelvor::plotmill64
