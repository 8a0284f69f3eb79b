#include "tools/graphs/standard/window/windowcopies.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cstring>

#include "tools/graphs/chart/clipboardcopy.h"
#include "tools/graphs/standard/chart/chartwidget.h"
#include "tools/graphs/standard/engine/copies.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/rexport.h"
#include "tools/graphs/standard/window/graphwindow.h"
#include "tools/graphs/standard/window/windowlayout.h"

namespace kelvor::plotmill32 {

namespace {

// Where the picture ends: the design place of the label "Maximum y-value"
// (Label10) and of the empirical-divisions slider, in twips.
PictureSize picturesize() {
    int label10left = 0, slideremptop = 0;
    for (const SliderGroupLayout& g : slidergrouplayouts()) {
        if (std::strcmp(g.label, "Label10") == 0) label10left = g.labelplace.left;
        if (std::strcmp(g.slider, "SliderEmp") == 0) slideremptop = g.sliderplace.top;
    }
    return capturesize(label10left, slideremptop);
}

// The window's desk: its clipboard, its message dialog and its R sessions; a
// child of the window, so it ends with the window.
class WindowCopies : public QObject, public CopyDesk {
public:
    explicit WindowCopies(GraphWindow& window) : QObject(&window), window_(window) {}

    bool copytext(const std::string& text) override { return graphs::cliptext(text); }
    bool copypicture() override {
        // The panel as it shows now, from its top-left corner.
        QCoreApplication::processEvents();
        // Down to the chart's bottom edge, where its last legend row is.
        const QRect chart = window_.chartWidget()->geometry();
        QRect area(0, 0, chart.x() + chart.width(), chart.y() + chart.height());
        if (!window_.state().variant->chartpicture) {
            // Short of the chart's right margin, as wide as the chart has grown.
            const PictureSize size = picturesize();
            area.setWidth(size.width + chart.width() - twipstopixels(kChartPlace.width));
        }
        return graphs::clippicture(window_.panel()->grab(area).toImage());
    }
    bool msgbox(const std::string& text, const std::string& title, std::int32_t flags,
                std::int32_t helpcontext) override {
        return window_.ask(text, flags, title, helpcontext);
    }
    RExports r;

private:
    GraphWindow& window_;
};

}  // namespace

void wirecopies(GraphWindow& window) {
    auto* copies = new WindowCopies(window);
    window.sethandler("Paste1", [copies](std::int32_t) { getpicture(*copies); });
    window.sethandler("CopyDataToClipBoard",
                      [copies, &window](std::int32_t) { copydatatext(window.state().chart, *copies); });
    window.sethandler("CopyDataToRStatistics", [copies, &window](std::int32_t) {
        copies->r.exportrstatistics(window, window.state(), *copies);
    });
}

}  // namespace kelvor::plotmill32
