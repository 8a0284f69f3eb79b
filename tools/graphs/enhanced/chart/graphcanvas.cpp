#include "tools/graphs/enhanced/chart/graphcanvas.h"

#include <QtCharts/QChart>

namespace kelvor::plotmill64 {

GraphCanvas::GraphCanvas(QWidget* parent) : QChartView(new QChart(), parent) {
    setObjectName("GraphCanvas");
    chart()->legend()->hide();
    setRenderHint(QPainter::Antialiasing);
}

}  // namespace kelvor::plotmill64
