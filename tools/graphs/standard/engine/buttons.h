#pragma once
// The graph window's buttons as the engine sees them: the graph-type buttons
// with the graph type and curve flags each sets, and `press`, which does what
// a click on a button does to the state and the chart model.
#include <cstdint>
#include <span>
#include <string>

namespace kelvor::plotmill32 {

class EngineHost;
struct GraphState;

struct GraphButton {
    const char* control;
    const char* caption;
    std::int32_t ytype;
    bool expectedcurve, empiricalcurve, optioncurve, bands, zones;
};

// The seventeen graph-type buttons in the window's order.
std::span<const GraphButton> graphbuttons();

// A click on the control named `control` (a graph-type button, "Next",
// "Previous", "FlipButton", "JoinButton", "LegendButton", "XscaleButton");
// false for a name that is none of them.
bool press(EngineHost& host, GraphState& s, const std::string& control);

}  // namespace kelvor::plotmill32
