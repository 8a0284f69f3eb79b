#pragma once
// plotmill32's one block of state: the graph data the reader fills once from
// the hand-over file, the axis records and model-curve grid the start-up
// derives from them, the current graph and curve flags, and the controls the
// engine sets for the window to mirror. Measures and thresholds are float,
// counts and codes int32_t, probabilities double; every value is computed in
// double and rounded to float where it is stored. Arrays keep their
// documented bounds (index 0 never filled; an array without elements has the
// bound -1), and a read outside an array gives 0 or "".
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The plain bounded arrays of the graph data (memory follows what is written,
// never a count), shared by both graph programs.
#include "tools/graphs/model/graphtype.h"
#include "tools/graphs/model/grid.h"
#include "tools/graphs/standard/engine/chartmodel.h"
#include "tools/graphs/standard/engine/selection.h"
#include "tools/graphs/standard/engine/variant.h"

namespace kelvor::plotmill32 {

using graphmodel::GraphType;
using graphmodel::typeindex;
using graphmodel::typenumber;

using graphmodel::BinGrid;
using graphmodel::Grid;
using graphmodel::List;

// One y-axis record, one per graph type.
struct YTemplate {
    std::int32_t ydivisions = 0;
    float ylowvalue = 0, yhighvalue = 0;  // natural range: the sliders' limits
    std::string ycaption;                 // the graph's name
    std::string ytitle;                   // the y axis's title
    float ylowshown = 0, yhighshown = 0;  // range shown
};

// One x-axis record: 1 relative to the item, 2 absolute.
struct XTemplate {
    float xdivisions = 0;                 // a whole number held as a float
    float xlowvalue = 0, xhighvalue = 0;  // natural range: the sliders' limits
    float xlowshown = 0, xhighshown = 0;  // range shown
};

struct SliderControl {
    std::int32_t Min = 0, Max = 0, Value = 0;
    // The built-in form's guard: what the program marks while it moves the slider.
    std::string Tag = " ";
};

// A slider with its text box.
struct AxisControl {
    SliderControl slider;
    std::string text;
};

// What the engine sets on the graph window; the window shows it.
struct Controls {
    bool TCCButtonVisible = true, TIFButtonVisible = true;  // hidden without test curves
    bool TRanButtonVisible = true;                          // with them: no test points, no test randomness
    bool OptionButtonVisible = false, OptionProbabilityButtonVisible = false;  // option curves present
    SliderControl SliderEmp;                                                   // empirical divisions
    std::string textemp;                                                       // the bin width as number text: " .35"
    std::string LabelEmp;            // "Empirical", a line break, the width with two decimals, " Interval"
    bool JoinButtonVisible = false;  // unsmoothed empirical points shown

    // Set by the replot.
    std::string caption;  // the window's caption
    bool windowvisible = false;
    std::string LegendButtonCaption = "Hide Legend";              // or "Display Legend": the legend is off
    std::string XscaleButtonCaption = "Absolute x-axis";          // or "Relative x-axis": the axis is absolute
    std::string JoinButtonCaption = "Points, Lines, None, Both";  // the next styles, the one in force last
    bool FlipButtonVisible = false, XscaleButtonVisible = false;
    bool PreviousVisible = false, NextVisible = false, SelectionButtonVisible = false;
    AxisControl ydivisions, ylow, yhigh;    // SliderY/textydiv, Slideryl/textyl, Slideryh/textyh
    AxisControl xdivisions, xlow, xhigh;    // SliderDiv/textxdiv, Sliderxl/textxl, Sliderxh/textxh
    bool ycontrolsvisible = true;           // the twelve y controls
    bool empiricalcontrolsvisible = false;  // divisions, smoothing and JoinButton
    std::int32_t SmoothingValue = 0;
    std::string textsmooth;
    // Set by a replot that refuses its graph: the window goes once the
    // message is answered, and the program ends.
    bool windowunloaded = false;
};

// The graph types: 1..13.
inline constexpr std::int32_t kGraphTypes = 13;

struct GraphState {
    GraphState();

    // Which form of the window this state serves: plotmill32's own or the
    // analysis program's built-in window.
    const GraphVariant* variant = &plotmill32variant();
    std::string exename = "plotmill32";  // the program file's name
    std::string apptitle;                // "Graphs " and three characters of the path
    std::string bignamef;                // the hand-over file's path

    // Header lines 1 to 8.
    float usermean = 0, userscale = 0, largestexponent = 0;
    std::string byitem;  // trimmed, upper case: "Y" when items are elements
    float rlowvalueRel = 0, rhighvalueRel = 0, rlowvalueAbs = 0, rhighvalueAbs = 0;

    // Per item 0..N: model type, item group (the item itself), top and bottom
    // category.
    List<std::int32_t> modeltypes, itemgroups, topcategories, bottomcategories;
    List<float> dlogit;
    List<std::string> descriptions;
    // Per item and category (0..N, 0..M).
    Grid<float> thresholds;
    Grid<std::int32_t> anchors;
    Grid<std::string> categorylabels;
    std::vector<double> pointprobabilities;  // probabilities at one measure, 0..M

    // Test curves (kTestCurves): rows 1..P of measure, expected score, information.
    Grid<float> testpoints;
    std::array<std::int32_t, 3> tgraphlow{}, tgraphhigh{};
    std::int32_t tgraphpresent = 0;
    float maxtinfo = 0;

    // Empirical ICC (kEmpiricalIcc), (bin 0..B, item 0..N): the bin's measure, its
    // observed score total and count, and the three values of its comma line
    // (these stay (0..0, 0..0) until a bin has a count).
    BinGrid<float> binmeasures, binscores, bincounts, binrandomfirst, binrandomsecond, binrandomthird;
    bool empranpresent = false;
    float maxrinfo = 0;

    // Category curves (kCategoryCounts), (block, pair).
    std::int32_t allcats = 0;
    Grid<float> empcatmeas, empcatcnt;

    // Option curves (kOptionCounts).
    std::int32_t categs = 0;
    List<std::string> catcodes;
    List<std::int32_t> alloptref;
    Grid<float> empoptmeas, empoptcnt;

    // Test randomness (kTestRandomness), bins 0..K.
    List<float> randomnessmeasures, randomnesscounts, randomnessfirst, randomnesssecond, randomnessthird;
    float randomnesshigh = 0, randomnesslow = 0, trmaxrinfo = 0;

    // DIF classes (kDifClasses) and bins (kDifBins).
    std::int32_t difnumber = 0;
    List<std::string> diflabel, difcode;  // rows 1..D, D+1 all, D+2 model
    List<bool> difcurveselect;
    std::string pdif;
    float bdmin = 0, bdslot = 0;
    List<float> bdmeas;
    List<std::int32_t> bdcount, bdscore;
    // bdplace(g, c, 0) first and (g, c, 1) last row of item g and class c;
    // bounds (0..bdplaceitems, 0..difnumber, 0..1), only pairs that occur held.
    std::int32_t bdplaceitems = -1;
    std::map<std::pair<std::int32_t, std::int32_t>, std::pair<std::int32_t, std::int32_t>> bdplacerows;
    std::int32_t bdplace(std::int32_t g, std::int32_t c, int end) const;

    // Axis records, grid and sliders.
    std::array<YTemplate, kGraphTypes + 1> yhold{};
    std::array<XTemplate, 3> xhold{};
    std::int32_t xtype = 0, actiontype = 0;
    std::int32_t lowvalu = 0, highvalued = 0, rlowI = 0, rhighI = 0, gridsteps = 0;
    float colunits = 0, dlow = 0, dhigh = 0;
    std::int32_t empdivisions = 0;
    float binwidth = 0;
    float maxinfo = 0, maxcinfo = 0;

    // The current graph and its flags.
    std::int32_t ytype = 0, currentitem = 0;  // ytype: a GraphType number
    GraphType graphtype() const { return graphmodel::graphtype(ytype); }
    bool expectedcurve = false, empiricalcurve = false, bands = false, zones = false, optioncurve = false;
    std::int32_t xabsolutebutton = 0;
    bool busyvaluechanged = false;
    // The series a click on the chart last named, 0 for none: "Set Color" colours it, else the backdrop.
    std::int32_t selectedseries = 0;

    // Model curves of the current item: igraphdata(point 1..gridsteps+1, row
    // 1..igraphhigh(8)); igraphlow/igraphhigh give each curve kind's rows.
    std::int32_t igraphpoints = 0, igraphrows = 0;
    std::vector<float> igraphcells;
    std::array<std::int32_t, 9> igraphlow{}, igraphhigh{};
    float igraphdata(std::int32_t point, std::int32_t row) const;

    // The replot's layout of the chart: names of the curves 1..n (entry 0
    // empty), where each group of columns lies, the reference line's y value.
    std::vector<std::string> curvenames{""};
    std::int32_t explowcolumn = 0, emplowcolumn = 0, emphighcolumn = -1, blowcolumn = 0, bhighcolumn = -1;
    std::int32_t zonecolumn = -1;
    float zonevalue = 0;
    std::int32_t flipped = 0, tgraphindex = 0;
    std::int32_t emplines = 0;  // empirical points: 2 points only, 1 lines only, -1 neither, 0 both
    float RHO = 0;              // smoothing of the empirical curves; 0: the bin points as they are
    // The curves a click on the chart may hide and the join button shows again.
    std::int32_t firstseries = 0, lastseries = 0;
    // Graph type 12: the items marked in the selection's "Empirical" column,
    // in item order, as the last replot of the graph found them.
    std::vector<std::int32_t> multiccempirical;

    // The many-curve graphs: the item marks of the type-12 dialog and those
    // type 12 draws (the dialog's as its last OK with a mark took them), the
    // DIF dialog's rows of type 13, and per curve 1..n the item or DIF row it
    // shows (entry 0 unused).
    ItemMarks multiccmarks, multiccshown;
    DifRows difrows;
    std::vector<std::int32_t> chartref{0};

    Controls controls;
    ChartModel chart;
};

}  // namespace kelvor::plotmill32
