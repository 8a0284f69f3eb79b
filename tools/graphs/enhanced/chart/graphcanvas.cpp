/*
 * Draws a chart description into the view's own QChart and keeps a copy of it with the size used,
 * from which the picture copy is rendered afresh instead of being grabbed from the screen.
 */
#include "tools/graphs/enhanced/chart/graphcanvas.h"

#include <QImage>
#include <QtCharts/QChart>

#include "tools/graphs/chart/drawchart.h"

namespace kelvor::plotmill64 {

GraphCanvas::GraphCanvas(QWidget* parent) : QChartView(new QChart(), parent) {
    setObjectName("GraphCanvas");
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    chart()->setMinimumSize(0, 0);
    chart()->legend()->hide();
    setRenderHint(QPainter::Antialiasing);
}

void GraphCanvas::draw(const graphs::ChartDescription& description) {
    // The view follows its size only once it is shown; the chart takes it now.
    setSceneRect(QRectF(QPointF(0, 0), QSizeF(size())));
    chart()->resize(QSizeF(size()));
    graphs::drawchart(description, *chart());
    // Copy and size are set together, so a canvas resized after the drawing still yields the
    // picture as it was drawn.
    last_ = std::make_shared<const graphs::ChartDescription>(description);
    drawnsize_ = size();
}

QImage GraphCanvas::lastpicture() {
    if (!last_) return grab().toImage();
    return graphs::renderchart(*last_, drawnsize_.width(), drawnsize_.height());
}

}  // namespace kelvor::plotmill64
