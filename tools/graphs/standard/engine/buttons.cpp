#include "tools/graphs/standard/engine/buttons.h"

#include <array>

#include "tools/graphs/standard/engine/curvegrid.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/graphstate.h"

namespace kelvor::plotmill32 {

namespace {

constexpr bool T = true, F = false;
constexpr std::array<GraphButton, 17> kButtons{{
    {"Command1Prob", "Probability Cat. Curves", 1, T, F, F, F, F},
    {"Command1ProbEmp", "Prob+Empircal Cat. Curves", 1, T, T, F, F, F},
    {"Command1Emp", "Empirical Cat. Curves", 1, F, T, F, F, F},
    {"Command1ProbOpt", "Prob+Empircal Option Curves", 1, T, F, T, F, F},
    {"Command1Opt", "Empirical Option-Curves", 1, F, F, T, F, F},
    {"Command2Ex", "Expected Score ICC", 2, T, F, F, F, T},
    {"Command2Em", "Empirical ICC", 2, F, T, F, F, F},
    {"Command2ExEm", "Exp+Empirical ICC", 2, T, T, F, T, F},
    {"Command3", "Cumulative Probabilities", 3, T, F, F, F, F},
    {"Command4", "Item Information", 4, T, F, F, F, F},
    {"Command5", "Category Information", 5, T, F, F, F, F},
    {"Command6", "Conditional Probabilities", 6, T, F, F, F, F},
    {"ThurstoneProb", "Cumulative Thresholds", 7, T, F, F, F, F},
    {"Command7", "Empirical Randomness", 8, F, T, F, F, T},
    {"TCCButton", "Test CC", 9, T, F, F, F, F},
    {"TIFButton", "Test Information", 10, T, F, F, F, F},
    {"TRanButton", "Test Randomness", 11, F, T, F, F, T},
}};

}  // namespace

std::span<const GraphButton> graphbuttons() { return kButtons; }

bool press(EngineHost& host, GraphState& s, const std::string& control) {
    Controls& c = s.controls;
    for (const GraphButton& b : kButtons) {
        if (control != b.control) continue;
        if (b.ytype == 3) c.FlipButtonVisible = true;
        if (b.ytype == 7) c.FlipButtonVisible = false;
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
        s.currentitem += control == "Next" ? 1 : -1;
        trapped(host, s, [&] { recomputemodelcurves(host, s, s.ytype, -1); });
    } else if (control == "FlipButton") {
        s.flipped = 1 - s.flipped;
        host.redrawgraph(s, 0);
    } else if (control == "JoinButton") {
        const char first = c.JoinButtonCaption.empty() ? ' ' : c.JoinButtonCaption[0];
        if (first == 'P') s.emplines = 2, c.JoinButtonCaption = "Lines, None, Both, Points";
        else if (first == 'L') s.emplines = 1, c.JoinButtonCaption = "None, Both, Points, Lines";
        else if (first == 'B') s.emplines = 0, c.JoinButtonCaption = "Points, Lines, None, Both";
        else s.emplines = -1, c.JoinButtonCaption = "Both, Points, Lines, None";
        host.redrawgraph(s, 0);
    } else if (control == "LegendButton") {
        const bool show = c.LegendButtonCaption == "Display Legend";
        s.chart.legendvisible = show;
        c.LegendButtonCaption = show ? "Hide Legend" : "Display Legend";
    } else if (control == "XscaleButton") {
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
