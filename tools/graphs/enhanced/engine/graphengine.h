#pragma once
// plotmill64's engine behind its graph window: the axes, the model curves of
// the current item, and the assembly of the graph type shown into the chart
// tables, driven by the window's opening and its right-hand buttons. It talks
// to the window only through WindowControls, so it runs headless as well.
#include <cstdint>
#include <optional>
#include <string>

#include "tools/graphs/enhanced/engine/axes.h"
#include "tools/graphs/enhanced/engine/charttables.h"
#include "tools/graphs/enhanced/engine/modelgrid.h"
#include "tools/graphs/enhanced/engine/sliders.h"

namespace kelvor::plotmill64 {

struct DisplayState;
struct GraphData;
class WindowControls;
enum class RightButton : int;

// What a right-hand button leaves to the window once the engine has set the
// display state.
enum class WindowTask {
    none,
    showmultipleitems,  // the "Multiple ICCs" window
    showdif,            // the "Non-Uniform DIF" window
    copytor,
    copypicture,
    copydata,
    showitemlist,
    choosecolor,  // then a redraw, chosen or not
    help,
    showmargins,
    showcustomize,
};

// The curve selection a graph button sets.
struct GraphButton {
    RightButton button;
    std::int64_t ytype;
    bool expectedcurve, empiricalcurve, optioncurve, bands, zones;
};
// The graph button of that number; nullptr for the others.
const GraphButton* graphbutton(int button);
// The right-hand button that names graph-type code `code`'s first graph
// (codes outside 1-13 held to them).
RightButton startbutton(std::int64_t code);

class GraphEngine {
public:
    GraphEngine(GraphData& g, DisplayState& s, WindowControls& window) : g(g), s(s), window(window) {}

    // After the reader: the graph-type table and the axis scales.
    void buildaxes();
    // The engine's share of the window's opening: colour table, graph type and
    // x axis from the command line's code, the start button's caption, and
    // the first graph.
    void opening();
    // The current item's model curves recomputed, then the graph assembled
    // (`recomputemodelcurves`).
    void recomputeitem(std::int64_t arg);
    // The graph of the current type and curve flags assembled and drawn. An
    // assembly with nothing to draw keeps the chart as it was.
    void replotgraph(std::int64_t arg);
    // A right-hand button's action on the display state and the chart.
    WindowTask doRightButtonAction(int button);
    // After the colour dialog of button 30: the chosen colour (none when it
    // was cancelled) becomes the plot area's, and the chart is drawn again.
    void setplotcolour(std::optional<std::uint32_t> chosen);
    // A click on row `row` (from 0) of the item list: that item shown.
    void chooseitem(std::int64_t row);

    // Slider group `group` (1-8) asked for `value`: held to its partner, whole
    // numbers and range, then, when it moved by 0.01 or more, shown in the
    // group (window.sliderreset), written into its setting and the chart drawn
    // again or rebuilt. Nothing while a value is being applied, nor before the
    // first graph is computed.
    SliderOutcome pointerprocess(int group, double value);
    // The group's text field applied (Return, Enter, focus lost); when
    // nothing applies the field keeps what the user typed.
    SliderOutcome textprocess(int group, const std::string& text);
    // A step segment pressed: kStepDown "◀" or kStepUp "▶".
    SliderOutcome sliderpressed(int group, int segment);
    // The slider moved by the user to `position`.
    SliderOutcome slidermoved(int group, std::int64_t position, std::int64_t lowest = kSliderLowest,
                              std::int64_t highest = kSliderHighest);
    // How typed values are read: the user's conventions.
    NumberSeparators separators = userseparators();

    GraphData& g;
    DisplayState& s;
    WindowControls& window;
    AxisScales axes;
    ModelGrid grid;
    ChartTables chart;

private:
    bool refreshgrid();
    void commonsetup(ChartTables& next);
    bool itemgraph(ChartTables& next, bool& pointspresent);
    void itemlayers(ChartTables& next);
    void scorezones(ChartTables& next);
    void halfline(ChartTables& next);
    void testcurves(ChartTables& next);
    void testrandomness(ChartTables& next);
    void commontail(ChartTables& next, bool pointspresent);
};

}  // namespace kelvor::plotmill64
