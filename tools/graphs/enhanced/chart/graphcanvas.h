#pragma once
// The graph window's canvas: the chart view the graph is drawn into, through
// the drawing both graph programs share. Until the first graph is assembled
// it shows an empty chart.
#include <QtCharts/QChartView>

namespace kelvor::graphs {
struct ChartDescription;
}

namespace kelvor::plotmill64 {

class GraphCanvas : public QChartView {
public:
    explicit GraphCanvas(QWidget* parent = nullptr);
    // Replaces what the canvas shows by the described chart.
    void draw(const graphs::ChartDescription& description);
};

}  // namespace kelvor::plotmill64
