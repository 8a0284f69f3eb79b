#pragma once
// The graph window's plot canvas: the chart view the graph is drawn into,
// through the drawing both graph programs share, as a picture of the
// canvas's own size. It never takes the focus. Until the first graph is
// assembled it shows an empty chart.
#include <QtCharts/QChartView>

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
};

}  // namespace kelvor::plotmill64
