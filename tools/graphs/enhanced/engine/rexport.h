#pragma once
// "Copy Plot to R Statistics": the graph on show written for R (its point
// table, its titles and a start-up script that draws it again with ggplot2)
// into a private folder of its own, and R started there in a terminal by an
// argument vector. R sessions and their folders end with the RExports, that
// is with the window.
#include <memory>
#include <string>
#include <vector>

#include "common/platform/process.h"
#include "tools/graphs/enhanced/engine/tempnames.h"

namespace kelvor::platform {
class TempFolder;
}

namespace kelvor::plotmill64 {

class GraphEngine;
class PointTable;
class WindowControls;
struct ChartTables;
struct XTemplate;
struct YTemplate;

// The data file: heading x1 .. x(C+1), then per point its number and each
// cell with five decimals ("." always) or NA; TAB-separated, CR LF.
std::string rdatafile(const PointTable& table);
// The titles file: "Titles", the plot title, the x and y titles, " ". A line
// break or TAB in a title becomes a blank and an empty title " ", so every
// title is one line of its own.
std::string rtitlesfile(const std::string& title, const std::string& xtitle, const std::string& ytitle);
// The line that builds the plot `gg`: titles, breaks, theme, the range shown
// and every layer with a full x/y pair as a path, plus its kind's marks.
std::string rplotline(const ChartTables& chart, const XTemplate& x, const YTemplate& y);
// The start-up script, CR LF after every line: packages, the theme, the two
// files read, the plot printed and a message on saving it to `desktop`.
std::string rprofile(const std::string& titlesfile, const std::string& datafile, const std::string& plotline,
                     const std::string& desktop);

class RExports {
public:
    RExports();
    RExports(const RExports&) = delete;
    RExports& operator=(const RExports&) = delete;
    // Ends the R sessions still running, then deletes the files written.
    ~RExports();

    // The button: "R Statistics not found" and nothing written without R or
    // a terminal; "Cannot write temporary file" (fatal) when the files cannot
    // be written. Unattended, the files are written and their folder named on
    // standard error, and nothing is started.
    void copydatarstatsub(const GraphEngine& engine, WindowControls& window);

    // The folders written so far, oldest first.
    std::vector<std::string> folders() const;

    bool attended;             // from the environment; tests set it
    std::string rstatpath;     // R as found; searched again while empty
    TemporaryNames names;
    std::string desktop;       // the message's folder; the user's desktop

private:
    platform::StartedProcesses sessions_;
    std::vector<std::unique_ptr<platform::TempFolder>> folders_;
};

}  // namespace kelvor::plotmill64
