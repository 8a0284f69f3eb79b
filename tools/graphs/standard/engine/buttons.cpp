/*
 * Maps a control name to changes in the graph state and the chart model. `press` tries the table
 * of graph-type buttons first: a match copies the row's type and curve flags into the state and
 * redraws. Other names fall through to the chain below it. Stepping the item or switching the x
 * scale recomputes the model curves under `trapped`, since the stored curves depend on both;
 * flipping and joining only redraw, and the legend only touches the chart model. The join, legend
 * and x-scale captions double as state: the next click is decided by reading them.
 */
#include "tools/graphs/standard/engine/buttons.h"

#include <array>

#include "tools/graphs/standard/engine/curvegrid.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/graphstate.h"

namespace kelvor::plotmill32 {

namespace {

constexpr bool T = true, F = false;
constexpr std::int32_t type(GraphType t) { return typenumber(t); }
// The flags follow the order of the GraphButton fields: expected, empirical, option, bands, zones.
// Several rows share one graph type and differ only in flags, so a button cannot be found again
// from `ytype` alone. Command2ExEm, for example, sets both curves and the bands but no zones.
constexpr std::array<GraphButton, 17> kButtons{{
    {"Command1Prob", "Probability Cat. Curves", type(GraphType::categoryprobability), T, F, F, F, F},
    {"Command1ProbEmp", "Prob+Empircal Cat. Curves", type(GraphType::categoryprobability), T, T, F, F, F},
    {"Command1Emp", "Empirical Cat. Curves", type(GraphType::categoryprobability), F, T, F, F, F},
    {"Command1ProbOpt", "Prob+Empircal Option Curves", type(GraphType::categoryprobability), T, F, T, F, F},
    {"Command1Opt", "Empirical Option-Curves", type(GraphType::categoryprobability), F, F, T, F, F},
    {"Command2Ex", "Expected Score ICC", type(GraphType::expectedscore), T, F, F, F, T},
    {"Command2Em", "Empirical ICC", type(GraphType::expectedscore), F, T, F, F, F},
    {"Command2ExEm", "Exp+Empirical ICC", type(GraphType::expectedscore), T, T, F, T, F},
    {"Command3", "Cumulative Probabilities", type(GraphType::cumulativeprobability), T, F, F, F, F},
    {"Command4", "Item Information", type(GraphType::iteminformation), T, F, F, F, F},
    {"Command5", "Category Information", type(GraphType::categoryinformation), T, F, F, F, F},
    {"Command6", "Conditional Probabilities", type(GraphType::conditionalprobability), T, F, F, F, F},
    {"ThurstoneProb", "Cumulative Thresholds", type(GraphType::cumulativethresholds), T, F, F, F, F},
    {"Command7", "Empirical Randomness", type(GraphType::empiricalrandomness), F, T, F, F, T},
    {"TCCButton", "Test CC", type(GraphType::testcharacteristic), T, F, F, F, F},
    {"TIFButton", "Test Information", type(GraphType::testinformation), T, F, F, F, F},
    {"TRanButton", "Test Randomness", type(GraphType::testrandomness), F, T, F, F, T},
}};

}  // namespace

std::span<const GraphButton> graphbuttons() { return kButtons; }

bool press(EngineHost& host, GraphState& s, const std::string& control) {
    Controls& c = s.controls;
    for (const GraphButton& b : kButtons) {
        if (control != b.control) continue;
        // Only these two types touch the flip button; every other type leaves its visibility as
        // the last one set it.
        if (b.ytype == type(GraphType::cumulativeprobability)) c.FlipButtonVisible = true;
        if (b.ytype == type(GraphType::cumulativethresholds)) c.FlipButtonVisible = false;
        s.ytype = b.ytype;
        s.expectedcurve = b.expectedcurve;
        s.empiricalcurve = b.empiricalcurve;
        s.optioncurve = b.optioncurve;
        s.bands = b.bands;
        s.zones = b.zones;
        host.redrawgraph(s, 0);
        return true;
    }
    if (control == "Next" || control == "Previous") {
        // The step may leave the range for a moment: from item 1, "Previous" gives 0, which
        // recomputemodelcurves wraps to the last item, and one past the last becomes 1.
        s.currentitem += control == "Next" ? 1 : -1;
        trapped(host, s, [&] { recomputemodelcurves(host, s, s.ytype, -1); });
    } else if (control == "FlipButton") {
        s.flipped = 1 - s.flipped;
        host.redrawgraph(s, 0);
    } else if (control == "JoinButton") {
        // The caption's first word is the display this click selects, and the new caption moves
        // that word to the end. "Points, Lines, None, Both" sets `emplines` to 2 and becomes
        // "Lines, None, Both, Points". An empty or unknown caption counts as "None".
        const char first = c.JoinButtonCaption.empty() ? ' ' : c.JoinButtonCaption[0];
        if (first == 'P')
            s.emplines = 2, c.JoinButtonCaption = "Lines, None, Both, Points";
        else if (first == 'L')
            s.emplines = 1, c.JoinButtonCaption = "None, Both, Points, Lines";
        else if (first == 'B')
            s.emplines = 0, c.JoinButtonCaption = "Points, Lines, None, Both";
        else
            s.emplines = -1, c.JoinButtonCaption = "Both, Points, Lines, None";
        host.redrawgraph(s, 0);
    } else if (control == "LegendButton") {
        const bool show = c.LegendButtonCaption == "Display Legend";
        s.chart.legendvisible = show;
        c.LegendButtonCaption = show ? "Hide Legend" : "Display Legend";
    } else if (control == "XscaleButton") {
        // The caption names the scale the click switches to, so one without "Relative" turns
        // absolute on and then offers the relative axis.
        const bool absolute = c.XscaleButtonCaption.find("Relative") == std::string::npos;
        s.xabsolutebutton = absolute ? 1 : 0;
        c.XscaleButtonCaption = absolute ? "Relative x-axis" : "Absolute x-axis";
        trapped(host, s, [&] { recomputemodelcurves(host, s, s.ytype, -1); });
    } else {
        return false;
    }
    return true;
}

}  // namespace kelvor::plotmill32
