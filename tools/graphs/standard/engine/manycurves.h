#pragma once
// The replot's branches of the two many-curve graphs: type 12, the curves of
// the items marked in the multiple-item selection, and type 13, the DIF
// curves of the current item. Each fills the chart model, labels its own
// columns (the legend) and names its curves, and sets its y record.
#include <cstdint>
#include <string>

namespace kelvor::plotmill32 {

class EngineHost;
struct GraphState;

// How the replot goes on after a branch.
enum class BranchEnd {
    drawn,    // on to the common end
    nothing,  // straight to the final stretch: the chart keeps what it had
    refused,  // out at once: the window goes after the message
};

BranchEnd multipleitemcurves(EngineHost& host, GraphState& s);
BranchEnd nonuniformdifcurves(EngineHost& host, GraphState& s);

// What the footnote says of curve `curve` of graph 12 or 13: the item's
// description; the DIF row's label, with " = " and its code when they differ.
std::string manycurvefootnote(const GraphState& s, std::int32_t curve);

// The refusal of type 13 on a file without DIF classes.
inline constexpr const char* kNoDifGroups = "Less than two active DIF groups. Graph not displayed.";

}  // namespace kelvor::plotmill32
