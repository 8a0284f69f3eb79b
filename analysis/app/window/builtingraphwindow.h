#pragma once
// Graphs > "Original": plotmill32's graph window in its built-in form, a
// top-level window owned by the main window, one per run. Its messages go to
// Minikel's message window, its failures to the internal-failure report
// (the run stops), its help to Minikel's help.
#include <functional>

class QWidget;

namespace kelvor {

struct Analysis;
struct GraphData;

namespace plotmill32 {
class GraphWindow;
}

// Builds the window when none is open for this run (the curve list, the
// graph types and the x range from the analysis and `g`), then shows the
// category probability curves of the first scale with `g`'s bins. An open
// window keeps its list and x range and is only redrawn. Nothing during a
// stopped run. Returns the window, null when none is shown.
plotmill32::GraphWindow* showoriginalgraphs(QWidget* owner, Analysis& a, GraphData& g,
                                            const std::function<void(int)>& showhelp);

// The built-in window open for `owner`, null when none is (one closed but not
// yet deleted does not count).
plotmill32::GraphWindow* builtinwindow(QWidget* owner);

// Ends the built-in window open for `owner`, when its run is replaced or the
// owner closes: it no longer touches the analysis, closes now and is deleted
// once the call under way has returned.
void endbuiltinwindow(QWidget* owner);

}  // namespace kelvor
