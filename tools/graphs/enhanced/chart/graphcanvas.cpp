#include "tools/graphs/enhanced/chart/graphcanvas.h"

#include <QtCharts/QChart>

#include "tools/graphs/chart/drawchart.h"

namespace kelvor::plotmill64 {

GraphCanvas::GraphCanvas(QWidget* parent) : QChartView(new QChart(), parent) {
    setObjectName("GraphCanvas");
    chart()->legend()->hide();
    setRenderHint(QPainter::Antialiasing);
}

void GraphCanvas::draw(const graphs::ChartDescription& description) { graphs::drawchart(description, *chart()); }

}  // namespace kelvor::plotmill64
