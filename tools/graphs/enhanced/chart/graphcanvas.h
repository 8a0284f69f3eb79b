#pragma once
// The graph window's canvas: the chart view the graph is drawn into. Until
// the drawing step fills it, it shows an empty chart.
#include <QtCharts/QChartView>

namespace kelvor::plotmill64 {

class GraphCanvas : public QChartView {
public:
    explicit GraphCanvas(QWidget* parent = nullptr);
};

}  // namespace kelvor::plotmill64
