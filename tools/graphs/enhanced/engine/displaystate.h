#pragma once
// The display state beside the graph data: which graph type and item are
// shown, which curves are on, how the x axis is measured, the margins, the
// guards that keep handlers from running into each other, the program's texts
// and a few fixed numbers. One instance per run; every part reads and changes
// it by name. The axis records and the chart tables join it with the parts
// that use them.
#include <array>
#include <cstdint>
#include <string>

#include "tools/graphs/enhanced/engine/selectiongrid.h"
#include "tools/graphs/model/graphtype.h"

namespace kelvor::plotmill64 {

// Real range and value of one slider group.
struct SliderTemplate {
    double sliderhigh = 0, sliderlow = 0, slidervalue = 0;
};

using graphmodel::GraphType;
using graphmodel::typeindex;
using graphmodel::typenumber;

struct DisplayState {
    // Program and start-up.
    std::string appPath;          // folder of the program file
    std::string appversion;       // "5.4.1-24"
    std::string ExeNameVersion;   // "plotmill64 5.4.1"
    std::string helppagepath;     // the help page; "" when there is none
    std::int64_t actiontype = 0;  // the command line's graph type (12 already 2)

    // Graph selection.
    std::int64_t ytype = 0, ytypehold = 0;  // GraphType numbers
    GraphType graphtype() const { return graphmodel::graphtype(ytype); }
    std::int64_t currentitem = 0;      // current item
    std::int64_t xabsolutebutton = 0;  // 0 relative x axis, 1 absolute
    std::int64_t xtype = 0;            // 1 relative, 2 absolute record in use
    std::int64_t flipped = 0;
    std::string Buttoncaption = "Probability Curves";

    // Curve flags.
    bool expectedcurve = false, empiricalcurve = false, bands = false, zones = false, optioncurve = false;
    std::int64_t emplines = 0;

    // Smoothing and sliders (groups 1 to 8 used).
    double RHO = 0;
    std::array<SliderTemplate, 21> sliderreal{};
    std::array<std::string, 9> slidertextstring{};

    // Layout of the plot.
    std::int64_t leftmargin = 55, bottommargin = 40;
    // Positions of the two margins in the margin dialog's lists ("55", "40").
    std::int64_t leftmarginselect = 5, bottommarginselect = 2;
    // The plot area's background, 0xRRGGBB.
    std::uint32_t plotareacolour = 0xFFFFFF;

    // The chart's colour table (0xRRGGBB, filled when the window opens) and
    // the colour handed to the next layer.
    std::array<std::uint32_t, 21> colorarray{};
    std::int64_t colorcode = 0;

    // The grids of the "Multiple ICCs" and "Non-Uniform DIF" windows: the
    // curves graph types 12 and 13 draw.
    SelectionGrid multicc, nudif;

    // Guards.
    std::int64_t subactive = 0;
    bool busypointerprocess = false, busyreplot = false, busypressed = false;
    bool busyvaluechanged = false, busytextprocess = false, rendering = false;
};

}  // namespace kelvor::plotmill64
