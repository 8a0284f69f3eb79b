#include "tools/graphs/enhanced/window/windowexports.h"

#include <QImage>
#include <QObject>

#include "tools/graphs/chart/clipboardcopy.h"
#include "tools/graphs/enhanced/chart/graphcanvas.h"
#include "tools/graphs/enhanced/engine/clipboardexports.h"
#include "tools/graphs/enhanced/engine/rexport.h"
#include "tools/graphs/enhanced/window/graphwindow.h"

namespace kelvor::plotmill64 {

namespace {

// The window's desktop: its clipboard and its R sessions, a child of the
// window made at the first export, so it ends with the window.
class WindowExports : public QObject, public ExportDesk {
public:
    explicit WindowExports(GraphWindow& window) : QObject(&window), window_(window) { setObjectName("WindowExports"); }
    void copytext(const std::string& text) override { graphs::cliptext(text); }
    void copypicture() override { graphs::clippicture(window_.canvas()->lastpicture()); }
    RExports r;

private:
    GraphWindow& window_;
};

WindowExports& exportsof(GraphWindow& window) {
    if (auto* made = window.findChild<WindowExports*>("WindowExports", Qt::FindDirectChildrenOnly)) return *made;
    return *new WindowExports(window);
}

}  // namespace

void copyplottor(GraphWindow& window) { exportsof(window).r.exportrstatistics(window.engine(), window); }

void copyplottoclipboard(GraphWindow& window) { getpicture(exportsof(window), window); }

void copydatatoclipboard(GraphWindow& window) { copydatatext(window.engine().chart, exportsof(window), window); }

}  // namespace kelvor::plotmill64
