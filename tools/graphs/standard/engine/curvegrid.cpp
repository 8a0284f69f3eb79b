/*
 * Computes the current item's model curves and hands them to the host for drawing.
 * recomputemodelcurves wraps the item number, copies the item's scale into an ItemModel, lets
 * curverows assign rows to each curve kind, and has itemCurves fill `igraphcells` through a
 * callback. The largest information values it returns, with the item's score range, then set the
 * natural y ranges. Those range updates use `ytype` as their working type, so the type to show is
 * stored last, just before the redraw.
 */
#include "tools/graphs/standard/engine/curvegrid.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "common/supportsite.h"
#include "tools/graphs/model/categoryprobs.h"
#include "tools/graphs/model/itemcurves.h"
#include "tools/graphs/standard/engine/axes.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/graphstate.h"

namespace kelvor::plotmill32 {

namespace {

constexpr const char* kSource = "probcj2";

}  // namespace

float informationaxis(GraphState& s, std::int32_t type, float largest) {
    const float whole = std::floor(largest);
    // A whole number stays as it is. 2.3 becomes 3 with 12 divisions, and 5.2 becomes 6 with 6.
    const float top = whole == largest ? largest : whole + 1;
    YTemplate& y = s.yhold[static_cast<std::size_t>(type)];
    if (y.yhighvalue != top) {
        y.ylowvalue = 0;
        y.yhighvalue = top;
        y.ydivisions = roundlong(top <= 3 ? top * 4.0 : top, kSource, 10);
        // resetyrange is given no type of its own, so `ytype` is set for it first. It is not put
        // back here: the caller must set the type it wants afterwards.
        s.ytype = type;
        resetyrange(s);
    }
    return top;
}

ItemModel itemmodel(const GraphState& s, std::int32_t item) {
    ItemModel m;
    m.modeltype = s.modeltypes[s.itemgroups[item]];
    // A file that ended before kThresholds sized no probabilities: its tops are not
    // drawn beyond what was sized.
    m.top = std::max(0, std::min(s.topcategories[item], static_cast<std::int32_t>(s.pointprobabilities.size()) - 1));
    // Category 0 holds no threshold: the count models take it as their c0,
    // the scale's discrimination.
    for (std::int32_t k = 0; k <= m.top; ++k) {
        m.thresholds.push_back(s.thresholds(item, k));
        m.status.push_back(s.anchors(item, k));
    }
    return m;
}

graphmodel::MeasureGrid measuregrid(const GraphState& s) {
    return {double(s.colunits), double(s.lowvalu), double(std::fabs(s.userscale))};
}

void curverows(std::int32_t top, GraphState& s) {
    // The built-in form has no cumulative-threshold graph, nor its rows.
    const std::int32_t thresholds = s.variant->thresholdrows ? 2 * top : 0;
    // Indexed by curve kind; row 1 is left for the measures. With a top of 3 and threshold rows,
    // kinds 1 to 7 take rows 2–5, 6, 7–9, 10, 11–14, 15–17 and 18–23. Without threshold rows kind
    // 7 is empty, its last row one below its first.
    const std::int32_t counts[9] = {0, top + 1, 1, top, 1, top + 1, top, thresholds, 0};
    std::int32_t next = 2;
    for (int kind = 1; kind <= 7; ++kind) {
        s.igraphlow[static_cast<std::size_t>(kind)] = next;
        s.igraphhigh[static_cast<std::size_t>(kind)] = next + counts[kind] - 1;
        next += counts[kind];
    }
    const std::size_t randomness = typeindex(GraphType::empiricalrandomness);
    // The randomness entry points at the last row in use, which recomputemodelcurves reads as the
    // row count of the whole grid.
    s.igraphlow[randomness] = s.igraphhigh[randomness] = s.igraphhigh[typeindex(GraphType::cumulativethresholds)];
}

void recomputemodelcurves(EngineHost& host, GraphState& s, std::int32_t graphtype, std::int32_t replot) {
    const std::int32_t items = s.topcategories.bound();
    // With no items neither test can produce a valid number, so the range check below still stops
    // the run.
    if (s.currentitem >= 1 && s.currentitem > items) s.currentitem = 1;
    if (s.currentitem < 1) s.currentitem = items;
    const std::int32_t item = s.currentitem;
    const float scale = std::fabs(s.userscale);
    // Measures are in logits, the x axis in user units.
    const float shift = s.xabsolutebutton != 0 ? scale * s.dlogit[item] : 0.0f;

    // The variant decides how mismatched data end: as a fault that a surrounding trap can report,
    // or as a message followed by the end of the program.
    if (s.itemgroups.bound() != items || item < 1 || item > items) {
        if (!s.variant->consistencymessage) throw Fault{kSource, 3, kOutOfRange, "Subscript out of range"};
        host.message("cratemij:" + std::to_string(s.itemgroups.bound()) + " catmaxij:" + std::to_string(items) +
                         " fcountji:" + std::to_string(item),
                     std::string("Please report this bug to ") + kSupportsite);
        throw EndProgram{1};
    }

    const ItemModel model = itemmodel(s, item);
    const std::int32_t top = model.top;
    const std::int32_t bottom = s.bottomcategories[item];
    const graphmodel::ItemScale<float, std::int32_t> scaleof{model.modeltype, top, model.thresholds, model.status};

    // Must come before the grid is sized and the layout built, since both read the row numbers it
    // sets.
    curverows(top, s);
    // Both ends of the grid count: 100 steps need 101 points.
    s.igraphpoints = roundlong(static_cast<double>(s.gridsteps) + 1, kSource, 5);
    s.igraphrows = s.igraphhigh[typeindex(GraphType::empiricalrandomness)];
    if (s.igraphpoints < 1) throw Fault{kSource, 5, kOutOfRange, "Subscript out of range"};
    // Cleared on each run, so rows that are not written hold 0 and not the previous item's curves.
    s.igraphcells.assign(static_cast<std::size_t>(s.igraphpoints) * static_cast<std::size_t>(s.igraphrows), 0.0f);
    auto cell = [&](std::int32_t point, std::int32_t row) -> float& {
        return s.igraphcells[static_cast<std::size_t>(point - 1) * static_cast<std::size_t>(s.igraphrows) +
                             static_cast<std::size_t>(row - 1)];
    };

    // These starting values stand only if the run stops at the zero-scale fault or in itemCurves;
    // otherwise the tops found there replace them.
    s.maxinfo = 1;
    s.maxcinfo = 1;
    if (scale == 0) throw Fault{kSource, 7, kDivisionByZero, "Division by zero"};
    const graphmodel::CurveLayout<float, std::array<std::int32_t, 9>> layout{
        s.igraphpoints, s.igraphlow, s.variant->thresholdrows, double(bottom), shift};
    const graphmodel::CurveTops<float> tops = graphmodel::itemCurves(
        scaleof, measuregrid(s), layout, s.largestexponent, std::span<double>(s.pointprobabilities),
        graphmodel::standardArithmetic,
        [&](std::int64_t point, std::int64_t row, float v) { cell(std::int32_t(point), std::int32_t(row)) = v; });
    s.maxinfo = tops.information;
    s.maxcinfo = tops.categoryInformation;

    YTemplate& expected = s.yhold[typeindex(GraphType::expectedscore)];
    const float lowest = static_cast<float>(bottom), highest = static_cast<float>(static_cast<double>(bottom) + top);
    // The score runs from the bottom category to bottom plus top: bottom 1 and top 3 give 1 to 4
    // with 12 divisions, while a top of 6 gets 6. An unchanged range is not reset.
    if (!(expected.ylowvalue == lowest && expected.yhighvalue == highest)) {
        expected.yhighvalue = highest;
        expected.ylowvalue = lowest;
        expected.ydivisions = top < 4 ? 4 * top : top;
        s.ytype = typenumber(GraphType::expectedscore);
        resetyrange(s);
    }
    // The rounded axis top replaces the raw maximum in the state.
    s.maxinfo = informationaxis(s, typenumber(GraphType::iteminformation), s.maxinfo);
    s.maxcinfo = informationaxis(s, typenumber(GraphType::categoryinformation), s.maxcinfo);

    // The range updates above may have left `ytype` at another graph type; without this line the
    // redraw would show that one.
    s.ytype = graphtype;
    host.redrawgraph(s, replot);
}

}  // namespace kelvor::plotmill32
