/*
 * Draws the two graphs that show many curves at once: the curves of all marked items, and one
 * item's curves by DIF class. Both branches count their curves, set the y range, fill `chartref`
 * and `curvenames`, lay out a chart of missing points and only then write the curves. Empirical
 * curves get the lowest numbers and are styled first, since the colour cycle runs on from them to
 * the later ones. A `Curves` object carries that cycle and the flag for values that are no number
 * through one branch, and `manycurvefootnote` reads back what `chartref` holds from the last
 * replot.
 */
#include "tools/graphs/standard/engine/manycurves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "tools/graphs/model/categoryprobs.h"
#include "tools/graphs/model/itemcurves.h"
#include "tools/graphs/standard/engine/axes.h"
#include "tools/graphs/standard/engine/curvegrid.h"
#include "tools/graphs/standard/engine/empirical.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/graphstate.h"

namespace kelvor::plotmill32 {

namespace {

constexpr const char* kSource = "Recharj";

// The curves of one branch: the chart, the colour cycle, and whether a value
// that is no number had to become a missing point.
struct Curves {
    GraphState& s;
    // Built anew with each branch, so the colour cycle starts from the same point at every replot.
    std::string colorstate = "000";
    bool nonfinite = false;

    // The test comes after rounding to float, so a double that has no finite float counts as
    // missing too. Drawing goes on, and the flag lets the branch report the failure once at its
    // end.
    void put(std::int32_t row, std::int32_t column, double value) {
        const auto v = static_cast<float>(value);
        if (!std::isfinite(v)) {
            nonfinite = true;
            chartsetdataXY(s.chart, row, column, 0, 1);
            return;
        }
        chartsetdataXY(s.chart, row, column, v, 0);
    }

    // The grid of `columns` × `rows`, every cell without a point; then a
    // curve writes its own.
    void layout(std::int32_t columns, std::int32_t rows) {
        // The rows are those of the longest curve. Marking every cell missing first means that a
        // shorter curve needs no care for the rows it does not reach.
        s.chart.setcolumns(columns);
        s.chart.setrows(rows);
        for (std::int32_t r = 1; r <= rows; ++r)
            for (std::int32_t c = 1; c <= columns; ++c) chartsetdataXY(s.chart, r, c, 0, 1);
    }

    CurveStyle& colored(std::int32_t column, std::uint32_t color) {
        CurveStyle& style = s.chart.style(column);
        style.automaticcolor = false;
        style.color = color;
        return style;
    }

    // An empirical curve: the next colour, its "X" markers edged in it.
    void empiricalstyle(std::int32_t column) {
        const std::uint32_t pen = nextcolor(colorstate);
        empiricallooks(s, column, &pen, pen);
    }

    // The model curve (or, with `information`, the information function) of
    // item `item` as curve `k`: one point per grid row, the model grid's
    // spacing running on past its end, x moved by `offset`.
    void modelcurve(std::int32_t item, float offset, std::int32_t k, bool information, std::uint32_t color);
};

void Curves::modelcurve(std::int32_t item, float offset, std::int32_t k, bool information, std::uint32_t color) {
    const std::int32_t items = static_cast<std::int32_t>(s.topcategories.bound());
    // An array without elements has the bound -1, and `std::clamp` needs a low end not above its
    // high end; the inner maximum keeps that rule, giving item 1.
    item = std::clamp(item, 1, std::max(1, items));
    const ItemModel model = itemmodel(s, item);
    const graphmodel::ItemScale<float, std::int32_t> scale{model.modeltype, model.top, model.thresholds, model.status};
    const std::int32_t bottom = s.bottomcategories[item];
    const float units = std::fabs(s.userscale);
    // Checked before the grid is built, so no point is computed with a scale of zero.
    if (units == 0) throw Fault{kSource, 12, kDivisionByZero, "Division by zero"};
    const graphmodel::MeasureGrid grid = measuregrid(s);

    // Curve k owns column 2k - 1 for x and column 2k for y: curve 3 uses columns 5 and 6.
    const std::int32_t x = 2 * k - 1;
    for (std::int32_t r = 1; r <= s.chart.rows(); ++r) {
        const float measure = graphmodel::gridMeasure<float>(grid, r);
        const graphmodel::ModelScore score = graphmodel::modelScore(
            scale, measure, s.largestexponent, std::span<double>(s.pointprobabilities), graphmodel::standardArithmetic);
        put(r, x, graphmodel::gridX(grid, measure, offset));
        // The expected score counts from the item's lowest category, so the bottom category is
        // added to show raw scores; a shift of the scores does not change their variance.
        put(r, x + 1, information ? score.variance : score.expected + bottom);
    }
    CurveStyle& style = colored(x, color);
    style.width = 40;
    style.markers = false;
}

// The x shift of an item's curves on the absolute axis.
float itemshift(const GraphState& s, std::int32_t item) {
    // No shift on the relative axis, nor for an item past the difficulties. Otherwise a user scale
    // of 10 and a difficulty of -1.5 move the curves by -15.
    if (s.xabsolutebutton != 1 || item > s.dlogit.bound()) return 0;
    return static_cast<float>(std::fabs(s.userscale) * static_cast<double>(s.dlogit[item]));
}

void reportnonfinite(EngineHost& host, GraphState& s, const Curves& curves) {
    if (curves.nonfinite) graphfailure(host, s, faulttext(Fault{kSource, 20, kOverflow, "Overflow"}));
}

}  // namespace

BranchEnd multipleitemcurves(EngineHost& host, GraphState& s) {
    const ItemMarks& marks = s.multiccshown;
    const std::int32_t rows = marks.items();
    std::array<std::int32_t, kMarkColumns> count{};
    std::int32_t low = 0, high = 0;
    bool any = false;
    for (std::int32_t row = 1; row <= rows; ++row) {
        bool selected = false;
        for (int c = 0; c < kMarkColumns; ++c)
            if (marks.marked(row, c)) ++count[static_cast<std::size_t>(c)], selected = true;
        if (!selected) continue;
        // Overwritten for each marked item, so the last one marked stays the current item, even
        // when the range turns out flat and nothing is drawn.
        s.currentitem = row;
        // The top category counts from the bottom one: bottom 1 and top 4 span the raw scores 1 to
        // 5.
        const std::int32_t b = s.bottomcategories[row], t = b + s.topcategories[row];
        if (!any || b < low) low = b;
        if (!any || t > high) high = t;
        any = true;
    }
    if (!any || high == low) return BranchEnd::nothing;
    const std::int32_t nmodel = count[kModelMark], nemp = count[kEmpiricalMark], ninfo = count[kInformationMark];
    const std::int32_t nseries = nmodel + nemp + ninfo;

    YTemplate& y = s.yhold[typeindex(GraphType::multipleitems)];
    y.yhighvalue = static_cast<float>(high);
    y.ylowvalue = static_cast<float>(low);
    std::int32_t range = high - low;
    // Information is drawn from 0 up, so the axis then starts there. Raw scores 1 to 5 give 4
    // divisions, or 5 with an information curve; a range of 2 is divided more finely, into 8.
    if (ninfo > 0) y.ylowvalue = 0, range = high;
    y.ydivisions = range < 4 ? 4 * range : range;
    resetyrange(s);

    // Curve k of each item and kind, in the order empirical, model, information.
    s.chartref.assign(static_cast<std::size_t>(nseries) + 1, 0);
    s.curvenames.assign(static_cast<std::size_t>(nseries) + 1, "");
    // The way back from `chartref`: the curve number of an item's mark, 0 where it has none. With
    // items 2 and 5 marked as empirical and as model, curves 1 and 2 are the empirical ones and 3
    // and 4 the models.
    std::vector<std::array<std::int32_t, kMarkColumns>> curveof(static_cast<std::size_t>(rows) + 1);
    std::int32_t k = 0;
    for (const int kind : {kEmpiricalMark, kModelMark, kInformationMark})
        for (std::int32_t row = 1; row <= rows; ++row)
            if (marks.marked(row, kind)) {
                s.chartref[static_cast<std::size_t>(++k)] = row;
                curveof[static_cast<std::size_t>(row)][static_cast<std::size_t>(kind)] = k;
            }

    Curves curves{s};
    s.zones = s.bands = false;
    std::int32_t points = 0;
    s.expectedcurve = nmodel > 0;
    if (nmodel > 0 || ninfo > 0) points = s.gridsteps + 1;
    s.empiricalcurve = nemp > 0;
    if (nemp > 0) points = std::max(points, static_cast<std::int32_t>(s.binmeasures.rows()));
    curves.layout(2 * nseries, points);

    auto name = [&](std::int32_t curve, const char* prefix) {
        const std::string text = prefix + s.descriptions[s.chartref[static_cast<std::size_t>(curve)]];
        s.chart.label(2 * curve - 1) = text;
        s.curvenames[static_cast<std::size_t>(curve)] = text;
    };
    // Reads a colour from the chart, so it may only be asked for a curve that is already styled;
    // drawing in the order empirical, model, information sees to that.
    auto colorof = [&](std::int32_t curve) { return s.chart.style(2 * curve - 1).color; };

    if (nemp > 0) {
        s.multiccempirical.clear();
        for (k = 1; k <= nemp; ++k) {
            curves.empiricalstyle(2 * k - 1);
            name(k, "E-");
            s.multiccempirical.push_back(s.chartref[static_cast<std::size_t>(k)]);
        }
        computeempirical(host, s, 1);
        // Every empirical curve is one a click may hide.
        s.firstseries = 1;
        // These are column numbers, not curve numbers: three empirical curves end with x column 5.
        s.lastseries = 2 * nemp - 1;
    }
    for (k = nemp + 1; k <= nemp + nmodel; ++k) {
        const std::int32_t row = s.chartref[static_cast<std::size_t>(k)];
        const std::int32_t e = curveof[static_cast<std::size_t>(row)][kEmpiricalMark];
        // The model curve takes the colour of the same item's empirical curve, so the two can be
        // matched by eye; without one it gets the next colour of the cycle.
        curves.modelcurve(row, itemshift(s, row), k, false, e > 0 ? colorof(e) : nextcolor(curves.colorstate));
        name(k, "M-");
    }
    for (k = nemp + nmodel + 1; k <= nseries; ++k) {
        const std::int32_t row = s.chartref[static_cast<std::size_t>(k)];
        const auto& own = curveof[static_cast<std::size_t>(row)];
        // The empirical curve is preferred and the model curve comes second, which gives all
        // curves of an item one colour.
        const std::int32_t other = own[kEmpiricalMark] > 0 ? own[kEmpiricalMark] : own[kModelMark];
        curves.modelcurve(row, itemshift(s, row), k, true, other > 0 ? colorof(other) : nextcolor(curves.colorstate));
        name(k, "I-");
    }

    s.chart.legendvisible = true;
    s.controls.LegendButtonCaption = "Hide Legend";
    s.chart.title = "Item Characteristic Curves";
    reportnonfinite(host, s, curves);
    return BranchEnd::drawn;
}

std::string manycurvefootnote(const GraphState& s, std::int32_t curve) {
    // Entry 0 is unused, so valid curves run from 1 to the size less one; any other number gives
    // an empty text.
    if (curve < 1 || static_cast<std::size_t>(curve) >= s.chartref.size()) return {};
    const std::int32_t row = s.chartref[static_cast<std::size_t>(curve)];
    if (s.graphtype() == GraphType::multipleitems) return s.descriptions[row];
    const std::string& label = s.diflabel[row];
    // Label and code are both shown only where they differ: the model row reads "Model curve =
    // Model".
    return label == s.difcode[row] ? label : label + " = " + s.difcode[row];
}

BranchEnd nonuniformdifcurves(EngineHost& host, GraphState& s) {
    const std::int32_t d = s.difnumber;
    // Refused before the axis or the chart is touched; the flag set here lets the window go once
    // the message is answered.
    if (d < 1) {
        host.msgboxsub(kNoDifGroups, 1, "Graphing ...", kGraphHelpContext);
        s.controls.windowunloaded = true;
        return BranchEnd::refused;
    }
    if (s.topcategories.bound() > 1)
        s.controls.PreviousVisible = s.controls.NextVisible = s.controls.SelectionButtonVisible = true;
    const std::int32_t item = s.currentitem;
    const std::int32_t low = s.bottomcategories[item], top = s.topcategories[item];
    YTemplate& y = s.yhold[typeindex(GraphType::dif)];
    y.yhighvalue = static_cast<float>(low + top);
    y.ylowvalue = static_cast<float>(low);
    y.ydivisions = top >= 4 ? top : 4 * top;
    resetyrange(s);

    const bool model = s.difcurveselect[d + 2];
    std::int32_t m = 0;
    // Counts the selected classes and the whole sample in row d + 1. The model row is kept apart
    // because its curve is computed on the grid and not drawn from bins.
    for (std::int32_t row = 1; row <= d + 1; ++row) m += s.difcurveselect[row] ? 1 : 0;
    const std::int32_t n = m + (model ? 1 : 0);

    // The selected classes in order, the whole sample after them, the model last.
    s.chartref.assign(static_cast<std::size_t>(n) + 1, 0);
    s.curvenames.assign(static_cast<std::size_t>(n) + 1, "");
    std::int32_t k = 0;
    for (std::int32_t row = 1; row <= d + 1; ++row)
        if (s.difcurveselect[row]) s.chartref[static_cast<std::size_t>(++k)] = row;
    if (model) s.chartref[static_cast<std::size_t>(++k)] = d + 2;
    for (k = 1; k <= n; ++k) {
        const std::string& label = s.diflabel[s.chartref[static_cast<std::size_t>(k)]];
        s.curvenames[static_cast<std::size_t>(k)] = label;
    }

    Curves curves{s};
    s.zones = s.bands = false;
    std::int32_t points = 0;
    s.expectedcurve = model;
    if (model) points = s.gridsteps + 1;
    s.empiricalcurve = m > 0;
    if (m > 0) points = std::max(points, static_cast<std::int32_t>(s.binmeasures.rows()));
    curves.layout(2 * n, points);
    for (k = 1; k <= n; ++k) s.chart.label(2 * k - 1) = s.curvenames[static_cast<std::size_t>(k)];

    if (m > 0) {
        for (k = 1; k <= m; ++k) curves.empiricalstyle(2 * k - 1);
        computeempirical(host, s, 1);
        s.firstseries = 1;
        s.lastseries = 2 * m - 1;
    }
    // The model is the last curve, n, and takes its colour after the empirical ones, so that
    // colour depends on how many of them are selected.
    if (model) curves.modelcurve(item, itemshift(s, item), n, false, nextcolor(curves.colorstate));

    s.chart.title = s.descriptions[item] + "  (DIF=" + s.pdif + ")";
    reportnonfinite(host, s, curves);
    return BranchEnd::drawn;
}

}  // namespace kelvor::plotmill32
