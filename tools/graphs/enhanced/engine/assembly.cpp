// The graph assembler: its guard, the set-up common to every graph type, the
// dispatch to the branch of the type shown and the common tail. The chart is
// built aside and takes the place of the old one only when it is complete.
#include <algorithm>

#include "common/textutil.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/graphengine.h"
#include "tools/graphs/enhanced/engine/selectiongraphs.h"
#include "tools/graphs/enhanced/engine/windowcontrols.h"
#include "tools/graphs/model/guards.h"

namespace kelvor::plotmill64 {

using graphmodel::BusyFlag;
using graphmodel::Counted;

namespace {

// The axis record of a graph-type number; record 0 outside 1-13.
std::size_t yrecordindex(std::int64_t ytype) { return ytype >= 1 && ytype <= kGraphTypes ? std::size_t(ytype) : 0; }

// The types drawn from the current item's model curves.
bool itemgraphtype(GraphType t) {
    return graphmodel::itemcurvetype(t) || t == GraphType::multipleitems || t == GraphType::dif;
}

}  // namespace

// The order matters: graphtypetable clears all the y records before it writes the titles, so
// running it after axisscales would wipe the fixed y ranges. It also puts the current item back to
// 1.
void GraphEngine::buildaxes() {
    graphtypetable(axes, s);
    axisscales(axes, g);
}

// The table follows the order of the type numbers, and a number outside it is clamped to the
// nearest end: 0 gives probabilitycurves, 20 gives dif.
RightButton startbutton(std::int64_t code) {
    using enum RightButton;
    static constexpr RightButton kStartButtons[kGraphTypes] = {
        probabilitycurves,
        expectedscore,
        cumulativeprobabilities,
        iteminformation,
        categoryinformation,
        conditionalprobabilities,
        cumulativethresholds,
        empiricalrandomness,
        testcharacteristic,
        testinformation,
        testrandomness,
        multipleitems,
        dif,
    };
    return kStartButtons[std::clamp<std::int64_t>(code, 1, kGraphTypes) - 1];
}

// Draws the first graph from the type number in actiontype. The button's caption is stored before
// the computation because commonsetup builds the window title from it. With a valid number ytype
// and ytypehold agree, so the first drawing does not reset the point style.
void GraphEngine::opening() {
    Counted active(s.subactive);
    fillcolortable(s);
    s.ytype = s.ytypehold = s.actiontype;
    s.ytype = std::clamp<std::int64_t>(s.ytype, 1, kGraphTypes);
    s.xtype = s.ytype <= typenumber(GraphType::empiricalrandomness) && s.xabsolutebutton == 0 ? 1 : 2;
    s.Buttoncaption = window.caption(startbutton(s.actiontype));
    recomputeitem(0);
}

// Tabulates the model curves of the current item for the x-axis kind in xabsolutebutton, then
// derives the item's y ranges from the new grid. The item number is wrapped first, so callers may
// step past either end. False means no items or a failed computation, the latter already reported
// to the user.
bool GraphEngine::refreshgrid() {
    s.currentitem = wrapitem(s.currentitem, g);
    if (s.currentitem < 1) return false;  // no items
    if (const auto failure = computemodelgrid(grid, s.currentitem, s.xabsolutebutton, g, axes)) {
        window.message(failure->message, true);
        return false;
    }
    itemyranges(axes, grid, g);
    return true;
}

void GraphEngine::recomputeitem(std::int64_t arg) {
    // Slider values apply only once a graph has been computed; the guard is
    // lowered at the end of every computation, a failed one included.
    BusyFlag sliders(s.busypointerprocess);
    Counted active(s.subactive);
    // After a failure the previous chart stays. The argument has no effect, since replotgraph
    // ignores it: -1 and 0 act alike.
    if (refreshgrid()) replotgraph(arg);
}

// Builds the chart of the current type from the display state. A call that arrives while another
// is running is dropped, not queued. Pressing the x-axis button, for example, turns
// xabsolutebutton from 0 to 1 while grid.absolute is still 0, and that difference brings about the
// new grid here.
void GraphEngine::replotgraph(std::int64_t) {
    if (s.busyreplot) return;
    BusyFlag busy(s.busyreplot);
    bool pointspresent = false;

    // Model curves computed for the other x-axis kind (or another item) are
    // computed again first, so that every curve of the chart shares one axis.
    if (itemgraphtype(s.graphtype()) && (grid.absolute != s.xabsolutebutton || grid.item != s.currentitem) &&
        !refreshgrid())
        return;

    ChartTables next;
    commonsetup(next);
    s.colorcode = 0;
    const GraphType type = s.graphtype();
    if (graphmodel::itemcurvetype(type)) {
        // A branch that returns false leaves the old chart in place, although commonsetup has by
        // then set the window title, buttons and sliders for the new graph.
        if (!itemgraph(next, pointspresent)) return;
    } else if (type == GraphType::testcharacteristic || type == GraphType::testinformation) {
        testcurves(next);
    } else if (type == GraphType::testrandomness) {
        testrandomness(next);
        pointspresent = true;
    } else if (type == GraphType::multipleitems) {
        if (!multipleitemgraph(*this, next, pointspresent)) return;
    } else if (type == GraphType::dif) {
        if (!difgraph(*this, next, pointspresent)) return;
    }
    commontail(next, pointspresent);
}

// Settles the x-axis kind, the titles and the legend state before any curves are added, and brings
// the window's buttons and sliders into line with them.
void GraphEngine::commonsetup(ChartTables& next) {
    // A change of graph type returns the point style to 0, lines and markers together. The
    // caption's first word names the style the next press will give, hence "Points" here.
    if (s.ytype != s.ytypehold) {
        s.ytypehold = s.ytype;
        if (s.emplines != 0) {
            s.emplines = 0;
            window.setcaption(RightButton::pointstyle, "Points, (Lines, None, Both)");
        }
    }
    window.buttonvisible(RightButton::legend, true);
    // The legend's state is kept in the button's caption: "Display" offers to bring it back, so it
    // is hidden now. Other captions count as shown and are rewritten to "Hide".
    if (asciilower(window.caption(RightButton::legend)).find("display") != std::string::npos) {
        next.MBSLegendVisible = false;
    } else {
        window.setcaption(RightButton::legend, "Hide\nLegend");
        next.MBSLegendVisible = true;
    }
    const GraphType type = s.graphtype();
    window.buttonvisible(RightButton::flipcurves, type == GraphType::cumulativeprobability);

    if (itemgraphtype(type)) {
        // Without "Y" in byitem the item graphs are held to the relative axis and the switch is
        // hidden. Otherwise xabsolutebutton 0 selects x record 1, relative, and 1 selects record
        // 2, absolute, while the caption offers the opposite kind.
        if (g.byitem != "Y") {
            s.xtype = 1;
            window.buttonvisible(RightButton::xaxis, false);
        } else {
            window.setcaption(RightButton::xaxis, s.xabsolutebutton == 1 ? "Relative\nx-axis" : "Absolute\nx-axis");
            window.buttonvisible(RightButton::xaxis, true);
            s.xtype = s.xabsolutebutton + 1;
        }
    } else if (graphmodel::testcurvetype(type)) {
        s.xtype = 2;
        window.buttonvisible(RightButton::xaxis, false);
    }
    s.xtype = std::clamp<std::int64_t>(s.xtype, 1, 2);
    window.settitle(windowtitle(s.Buttoncaption));

    const YTemplate& y = axes.yhold[yrecordindex(s.ytype)];
    if (graphmodel::itemcurvetype(type) || type == GraphType::dif) {
        next.mbstitle = g.descriptions[s.currentitem];
        if (type == GraphType::dif) next.mbstitle += "  (DIF=" + g.pdif + ")";
        const bool several = g.topcategories.bound() > 1;
        for (RightButton button : {RightButton::previouscurve, RightButton::nextcurve, RightButton::selectcurves})
            window.buttonvisible(button, several);
    } else if (graphmodel::testcurvetype(type) || type == GraphType::multipleitems) {
        next.mbstitle = y.ycaption;
    }
    next.mbsytitle = type == GraphType::categoryprobability && s.optioncurve ? "Option Probability" : y.ytitle;
    next.mbsxtitle =
        s.xabsolutebutton == 1 || s.xtype == 2 ? "Measure on latent variable" : "Measure relative to item difficulty";

    const XTemplate& x = axes.xhold[std::size_t(s.xtype)];
    window.sliderreset(SliderGroup::xdivisions, double(x.xdivisions));
    window.sliderreset(SliderGroup::ydivisions, double(y.ydivisions));
    // Both x sliders take the axis's full range as limits and the range now shown as positions. On
    // the relative axis the full range is the whole curve grid, which can reach beyond the data
    // range shown at first.
    for (SliderGroup group : {SliderGroup::xhigh, SliderGroup::xlow}) {
        s.sliderreal[std::size_t(group)].sliderlow = x.xlowvalue;
        s.sliderreal[std::size_t(group)].sliderhigh = x.xhighvalue;
    }
    window.sliderreset(SliderGroup::xhigh, x.xhighshown);
    window.sliderreset(SliderGroup::xlow, x.xlowshown);
    // The randomness graphs are drawn on a logarithmic y axis and get no y sliders.
    const bool randomness = graphmodel::randomnesstype(type);
    for (SliderGroup group : {SliderGroup::yhigh, SliderGroup::ylow, SliderGroup::ydivisions})
        window.slidervisible(group, !randomness);
    for (SliderGroup group : {SliderGroup::yhigh, SliderGroup::ylow}) {
        s.sliderreal[std::size_t(group)].sliderlow = y.ylowvalue;
        s.sliderreal[std::size_t(group)].sliderhigh = y.yhighvalue;
    }
    window.sliderreset(SliderGroup::yhigh, y.yhighshown);
    window.sliderreset(SliderGroup::ylow, y.ylowshown);
}

// The y limits are copied a second time because the branch run since commonsetup may have changed
// the type's full range. The shown range then returns to that full range, so a y range narrowed by
// the sliders does not outlast a replot, whereas the shown x range is left as it was.
void GraphEngine::commontail(ChartTables& next, bool pointspresent) {
    YTemplate& y = axes.yhold[yrecordindex(s.ytype)];
    for (SliderGroup group : {SliderGroup::yhigh, SliderGroup::ylow}) {
        s.sliderreal[std::size_t(group)].sliderlow = y.ylowvalue;
        s.sliderreal[std::size_t(group)].sliderhigh = y.yhighvalue;
    }
    y.yhighshown = y.yhighvalue;
    y.ylowshown = y.ylowvalue;
    window.sliderreset(SliderGroup::yhigh, y.yhighshown);
    window.sliderreset(SliderGroup::ylow, y.ylowshown);
    // Bin width and smoothing matter only to curves made from binned data, so their sliders need
    // an empirical or option curve selected and at least one row of bins.
    const bool empirical = (s.empiricalcurve || s.optioncurve) && g.binmeasures.rows() >= 1;
    window.slidervisible(SliderGroup::binwidth, empirical);
    window.slidervisible(SliderGroup::smoothing, empirical);
    window.buttonvisible(RightButton::pointstyle, pointspresent);
    // describechart skips layers whose flag is off, so the flags must be set before the chart is
    // rendered. Each replot thus shows all its layers again.
    for (std::int64_t k = 1; k <= next.layerend; ++k) next.layer(k).mbsdisplay = true;
    chart = std::move(next);
    window.render();
}

}  // namespace kelvor::plotmill64
