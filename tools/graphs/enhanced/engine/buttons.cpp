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

constexpr std::array<GraphButton, 17> kGraphButtons = {{
    {3, 1, true, false, false, false, false},
    {4, 1, true, true, false, false, false},
    {5, 1, true, false, true, false, false},
    {20, 1, false, true, false, false, false},
    {21, 1, false, false, true, false, false},
    {6, 2, true, false, false, false, true},
    {7, 2, true, true, false, true, false},
    {23, 2, false, true, false, false, false},
    {8, 3, true, false, false, false, false},
    {9, 4, true, false, false, false, false},
    {25, 5, true, false, false, false, false},
    {19, 6, true, false, false, false, false},
    {24, thurprob, true, false, false, false, false},
    {22, 8, false, true, false, false, true},
    {11, 9, true, false, false, false, false},
    {27, 10, true, false, false, false, false},
    {26, 11, false, true, false, false, true},
}};

}  // namespace

const GraphButton* graphbutton(int button) {
    const auto it = std::find_if(kGraphButtons.begin(), kGraphButtons.end(),
                                 [button](const GraphButton& b) { return b.button == button; });
    return it == kGraphButtons.end() ? nullptr : &*it;
}

WindowTask GraphEngine::doRightButtonAction(int button) {
    // Buttons 10 and 17 name the graph only when their window's OK draws it.
    if ((button >= 3 && button <= 11 && button != 10) || (button >= 19 && button <= 27))
        s.Buttoncaption = window.caption(button);

    if (const GraphButton* b = graphbutton(button)) {
        if (button == 8) window.ButtonVisible(13, true);
        if (button == 24) window.ButtonVisible(13, false);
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
    case 1:
    case 2:
        s.fcountji += button == 1 ? 1 : -1;
        recomputeitem(-1);
        return WindowTask::none;
    case 10:
        return WindowTask::showmultipleitems;
    case 12: {
        const bool show = window.caption(12).find("Display") != std::string::npos;
        chart.MBSLegendVisible = show;
        window.setcaption(12, show ? "Hide\nLegend" : "Display\nLegend");
        window.render();
        return WindowTask::none;
    }
    case 13:
        s.flipped = 1 - s.flipped;
        replotgraph(0);
        return WindowTask::none;
    case 14:
        return WindowTask::copytor;
    case 15:
        return WindowTask::copypicture;
    case 16:
        return WindowTask::copydata;
    case 17:
        return WindowTask::showdif;
    case 18:
        return WindowTask::showitemlist;
    case 28:
        s.xabsolutebutton = s.xabsolutebutton == 0 ? 1 : 0;
        window.setcaption(28, s.xabsolutebutton == 1 ? "Relative\nx-axis" : "Absolute\nx-axis");
        replotgraph(0);
        return WindowTask::none;
    case 29: {
        const std::string caption = window.caption(29);
        const char first = caption.empty() ? ' ' : caption[0];
        if (first == 'P') {
            s.emplines = 2;
            window.setcaption(29, "Lines, (None, Both, Points)");
        } else if (first == 'L') {
            s.emplines = 1;
            window.setcaption(29, "None, (Both, Points, Lines)");
        } else if (first == 'B') {
            s.emplines = 0;
            window.setcaption(29, "Points, (Lines, None, Both)");
        } else {
            s.emplines = -1;
            window.setcaption(29, "Both, (Points, Lines, None)");
        }
        replotgraph(0);
        return WindowTask::none;
    }
    case 30:
        return WindowTask::choosecolor;
    case 31:
        return WindowTask::help;
    case 32:
        return WindowTask::showmargins;
    case 33:
        return WindowTask::showcustomize;
    default:
        return WindowTask::none;
    }
}

void GraphEngine::setplotcolour(std::optional<std::uint32_t> chosen) {
    if (chosen) s.plotareacolour = *chosen & 0xFFFFFF;
    window.render();
}

void GraphEngine::chooseitem(std::int64_t row) {
    s.fcountji = row + 1;
    recomputeitem(0);
}

}  // namespace kelvor::plotmill64
