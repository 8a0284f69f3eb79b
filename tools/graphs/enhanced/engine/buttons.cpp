// The right-hand buttons' actions on the display state: the graph buttons'
// curve selections, the item steps, the legend, flip, x-axis and point-style
// switches whose state lives in their captions. Windows and dialogs are left
// to the window.
#include <algorithm>
#include <array>

#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/graphengine.h"
#include "tools/graphs/enhanced/engine/windowcontrols.h"

namespace kelvor::plotmill64 {

namespace {

using enum RightButton;

constexpr std::int64_t type(GraphType t) { return typenumber(t); }

// Several buttons share one graph type and differ only in their flags: five rows draw category
// probabilities and three the expected score. The multiple-items and DIF buttons have no row,
// because their windows come first.
constexpr std::array<GraphButton, 17> kGraphButtons = {{
    {probabilitycurves, type(GraphType::categoryprobability), true, false, false, false, false},
    {probabilityempirical, type(GraphType::categoryprobability), true, true, false, false, false},
    {probabilityoption, type(GraphType::categoryprobability), true, false, true, false, false},
    {empiricalcategories, type(GraphType::categoryprobability), false, true, false, false, false},
    {empiricaloptions, type(GraphType::categoryprobability), false, false, true, false, false},
    {expectedscore, type(GraphType::expectedscore), true, false, false, false, true},
    {expectedempirical, type(GraphType::expectedscore), true, true, false, true, false},
    {empiricalicc, type(GraphType::expectedscore), false, true, false, false, false},
    {cumulativeprobabilities, type(GraphType::cumulativeprobability), true, false, false, false, false},
    {iteminformation, type(GraphType::iteminformation), true, false, false, false, false},
    {categoryinformation, type(GraphType::categoryinformation), true, false, false, false, false},
    {conditionalprobabilities, type(GraphType::conditionalprobability), true, false, false, false, false},
    {cumulativethresholds, type(GraphType::cumulativethresholds), true, false, false, false, false},
    {empiricalrandomness, type(GraphType::empiricalrandomness), false, true, false, false, true},
    {testcharacteristic, type(GraphType::testcharacteristic), true, false, false, false, false},
    {testinformation, type(GraphType::testinformation), true, false, false, false, false},
    {testrandomness, type(GraphType::testrandomness), false, true, false, false, true},
}};

}  // namespace

// The pointer leads into the constant table, so it stays valid and the caller does not own it.
// Null tells doRightButtonAction that the button draws no graph directly and belongs to its
// switch.
const GraphButton* graphbutton(int button) {
    const auto it = std::find_if(kGraphButtons.begin(), kGraphButtons.end(),
                                 [button](const GraphButton& b) { return int(b.button) == button; });
    return it == kGraphButtons.end() ? nullptr : &*it;
}

// Carries out what needs only the display state and returns none; for work that needs a dialog,
// the clipboard or another window it changes no curve settings and returns the task for the
// caller.
WindowTask GraphEngine::doRightButtonAction(int number) {
    // A number from a click or a dump's command line: one naming no button does nothing.
    if (number < 1 || number > kRightButtons) return WindowTask::none;
    const RightButton button = RightButton(number);
    // The multiple-items and DIF buttons name the graph only when their
    // window's OK draws it.
    const bool namesgraph = (button >= probabilitycurves && button <= testcharacteristic && button != multipleitems) ||
                            (button >= conditionalprobabilities && button <= testinformation);
    // Stored before the replot, which builds the window title from it.
    if (namesgraph) s.Buttoncaption = window.caption(button);

    // All five curve flags are overwritten, so nothing of the previous graph's selection remains.
    // ytypehold is left alone: commonsetup compares it with the new type and resets the point
    // style only when they differ. Going from probabilitycurves to empiricalcategories therefore
    // keeps the style.
    if (const GraphButton* b = graphbutton(number)) {
        if (button == cumulativeprobabilities) window.buttonvisible(flipcurves, true);
        if (button == cumulativethresholds) window.buttonvisible(flipcurves, false);
        s.ytype = b->ytype;
        s.expectedcurve = b->expectedcurve;
        s.empiricalcurve = b->empiricalcurve;
        s.optioncurve = b->optioncurve;
        s.bands = b->bands;
        s.zones = b->zones;
        replotgraph(0);
        return WindowTask::none;
    }
    switch (button) {
        case nextcurve:
        case previouscurve:
            // The step may lead to 0 or past the last item; refreshgrid wraps the number before it
            // is used.
            s.currentitem += button == nextcurve ? 1 : -1;
            recomputeitem(-1);
            return WindowTask::none;
        case multipleitems: return WindowTask::showmultipleitems;
        // Hiding or showing the legend changes the finished chart and renders it without computing
        // curves again. The new caption must be set as well, since the next replot reads the
        // legend's state from it. The search here needs the capital D, which the captions set here
        // have.
        case legend: {
            const bool show = window.caption(legend).find("Display") != std::string::npos;
            chart.MBSLegendVisible = show;
            window.setcaption(legend, show ? "Hide\nLegend" : "Display\nLegend");
            window.render();
            return WindowTask::none;
        }
        case flipcurves:
            s.flipped = 1 - s.flipped;
            replotgraph(0);
            return WindowTask::none;
        case copytor: return WindowTask::copytor;
        case copyplot: return WindowTask::copypicture;
        case copydata: return WindowTask::copydata;
        case dif: return WindowTask::showdif;
        case selectcurves: return WindowTask::showitemlist;
        // Only the switch and its caption change here. For item graphs replotgraph then notices
        // that the grid was computed for the other axis kind and computes it anew, and commonsetup
        // picks the matching x record.
        case xaxis:
            s.xabsolutebutton = s.xabsolutebutton == 0 ? 1 : 0;
            window.setcaption(xaxis, s.xabsolutebutton == 1 ? "Relative\nx-axis" : "Absolute\nx-axis");
            replotgraph(0);
            return WindowTask::none;
        // The caption's first word names the style this press applies, and the new caption starts
        // with the one after it. From "Points, (Lines, None, Both)" a press sets emplines to 2,
        // markers only, and the caption then starts with "Lines". The values 1, -1 and 0 stand for
        // lines only, neither and both. With -1 the empirical curves drop out, while model curves,
        // whose point size is 0, keep their lines.
        case pointstyle: {
            const std::string caption = window.caption(pointstyle);
            const char first = caption.empty() ? ' ' : caption[0];
            if (first == 'P') {
                s.emplines = 2;
                window.setcaption(pointstyle, "Lines, (None, Both, Points)");
            } else if (first == 'L') {
                s.emplines = 1;
                window.setcaption(pointstyle, "None, (Both, Points, Lines)");
            } else if (first == 'B') {
                s.emplines = 0;
                window.setcaption(pointstyle, "Points, (Lines, None, Both)");
            } else {
                s.emplines = -1;
                window.setcaption(pointstyle, "Both, (Points, Lines, None)");
            }
            replotgraph(0);
            return WindowTask::none;
        }
        case setcolor: return WindowTask::choosecolor;
        case help: return WindowTask::help;
        case margins: return WindowTask::showmargins;
        case customize: return WindowTask::showcustomize;
        default: return WindowTask::none;
    }
}

// An empty choice keeps the present colour. The mask drops all but the low 24 bits, so 0xFF336699
// is stored as 0x336699. The curves do not depend on the colour, so rendering is enough.
void GraphEngine::setplotcolour(std::optional<std::uint32_t> chosen) {
    if (chosen) s.plotareacolour = *chosen & 0xFFFFFF;
    window.render();
}

// Rows count from 0 and items from 1, so row 0 selects item 1. The new item needs its own model
// grid, hence the full recomputation instead of a replot alone.
void GraphEngine::chooseitem(std::int64_t row) {
    s.currentitem = row + 1;
    recomputeitem(0);
}

}  // namespace kelvor::plotmill64
