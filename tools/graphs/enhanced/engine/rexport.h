#pragma once
// "Copy Plot to R Statistics": the graph on show written for R (its point
// table, its titles and a start-up script that draws it again with ggplot2)
// into a private folder of its own, and R started there in a terminal by an
// argument vector. R sessions and their folders end with the RExports, that
// is with the window.
#include <string>

#include "tools/graphs/exports/exporttext.h"
#include "tools/graphs/exports/rprofile.h"
#include "tools/graphs/exports/rsessions.h"

namespace kelvor::plotmill64 {

class GraphEngine;
class PointTable;
class WindowControls;
struct ChartTables;
struct XTemplate;
struct YTemplate;

using graphs::killfile;
using graphs::rprofile;
using graphs::rtitlesfile;
using graphs::TemporaryNames;

// The data file: heading x1 .. x(C+1), then per point its number and each
// cell with five decimals ("." always) or NA; TAB-separated, CR LF.
std::string rdatafile(const PointTable& table);
// The line that builds the plot `gg`: titles, breaks, theme, the range shown
// and every layer with a full x/y pair as a path, plus its kind's marks.
std::string rplotline(const ChartTables& chart, const XTemplate& x, const YTemplate& y);

class RExports : public graphs::RSessions {
public:
    // The button: "R Statistics not found" and nothing written without R,
    // the missing terminal named without one, the terminal's failure when it
    // cannot be started; "Cannot write temporary file" (fatal) when the files
    // cannot be written. Unattended, the files are written and their folder named on
    // standard error, and nothing is started.
    void exportrstatistics(const GraphEngine& engine, WindowControls& window);
};

}  // namespace kelvor::plotmill64
