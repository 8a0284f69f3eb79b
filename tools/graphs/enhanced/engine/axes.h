#pragma once
// The graph-type table and the axis scales: the titles of the thirteen graph
// types, their y ranges where they do not depend on the item, the relative and
// absolute x axes, and the grid of measures on which the model curves are
// tabulated. Built once after the hand-over file is read; the curve grid and
// the assembly later change the y ranges of the item-dependent types.
#include <array>
#include <cstdint>
#include <string>

namespace kelvor::plotmill64 {

struct GraphData;
struct DisplayState;

// One graph type's y axis.
struct YTemplate {
    std::int64_t ydivisions = 0;
    double ylowvalue = 0, yhighvalue = 0;  // the type's full range
    std::string ycaption;                  // the type's name: the chart title of whole-test graphs
    std::string ytitle;                    // the y-axis title
    double ylowshown = 0, yhighshown = 0;  // the range now shown
};

// One x axis: entry 1 relative to the item, entry 2 absolute.
struct XTemplate {
    std::int64_t xdivisions = 0;
    double xlowvalue = 0, xhighvalue = 0;  // the full range: the x sliders' limits
    double xlowshown = 0, xhighshown = 0;  // the range now shown
    double xbinwidth = 0;                  // width of one empirical bin
};

inline constexpr int kGraphTypes = 13;

struct AxisScales {
    std::array<YTemplate, kGraphTypes + 1> yhold{};  // by graph type; 0 unused
    std::array<XTemplate, 3> xhold{};                // 1 relative, 2 absolute
    std::int64_t rlowI = 0, rhighI = 0;              // whole-number relative x range
    // The model curve grid: x = lowvalu + (i - 1) colunits, i = 1..gridsteps + 1.
    std::int64_t lowvalu = 0, highvalued = 0, gridsteps = 0;
    double colunits = 0;
    double dlow = 0, dhigh = 0;  // collected ends of the absolute range
};

// The graph-type names and y-axis titles, and the first item current
// (`App.Starting`).
void graphtypetable(AxisScales& axes, DisplayState& s);

// The x axes, the grid and the fixed y axes from the graph data
// (`setaxesfromdata`).
void axisscales(AxisScales& axes, const GraphData& g);

// The shown y range of one type back to its full range (`resetyrange`).
void showwholeyrange(AxisScales& axes, std::int64_t type);

// Divisions for a span: its floor, at most 10 (no lower bound).
double axisdivisions(double span);

// The tick unit for a raw step of t0 whole units: 1-5 kept, then 10, then the
// next leading digit at the same number of digits, or the next power of ten
// above five of them (31 → 40, 50 → 50, 51 → 100).
std::int64_t tickunit(std::int64_t t0);

}  // namespace kelvor::plotmill64
