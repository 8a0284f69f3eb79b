#pragma once
// "Copy Plot to R Statistics": the chart as drawn handed to R through the
// graph programs' shared R hand-over (data, titles and start-up script in a
// private folder, R started there in a terminal), the plot line built from
// the chart model's axes and curve styles.
#include <string>

#include "tools/graphs/exports/rsessions.h"

namespace kelvor::plotmill32 {

class ChartModel;
class CopyDesk;
class EngineHost;
struct GraphState;

// The line that builds the plot `gg`: titles, breaks (divisions + 1), theme,
// the axis ranges (a log y axis as a log10 transform with the x range only),
// then per shown curve its look by its name, line and markers.
std::string rplotline(const ChartModel& chart);

class RExports : public graphs::RSessions {
public:
    // The button. No R: " R Statistics not found"; R but no terminal: the
    // missing terminal named; nothing written either way. A folder or file that cannot be written, or a terminal that
    // cannot be started: one failure report, nothing kept.
    void exportrstatistics(EngineHost& host, GraphState& s, CopyDesk& desk);
};

}  // namespace kelvor::plotmill32
