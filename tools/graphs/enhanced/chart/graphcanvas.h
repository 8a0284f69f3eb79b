#pragma once
// The graph window's plot canvas: the chart view the graph is drawn into,
// through the drawing both graph programs share, as a picture of the
// canvas's own size; the last drawing is kept for the picture copy. It never
// takes the focus. Until the first graph is assembled it shows an empty
// chart.
#include <QtCharts/QChartView>
#include <memory>

namespace kelvor::graphs {
struct ChartDescription;
}

namespace kelvor::plotmill64 {

class GraphCanvas : public QChartView {
public:
    explicit GraphCanvas(QWidget* parent = nullptr);
    // Replaces what the canvas shows by the described chart at the canvas's
    // present size.
    void draw(const graphs::ChartDescription& description);
    // The picture of the last drawing at the size it was drawn; before the
    // first drawing, what the canvas shows.
    QImage lastpicture();

private:
    std::shared_ptr<const graphs::ChartDescription> last_;
    QSize drawnsize_;
};

}  // namespace kelvor::plotmill64
