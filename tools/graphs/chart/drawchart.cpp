#include "tools/graphs/chart/drawchart.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsItemGroup>
#include <QGraphicsLayout>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QLogValueAxis>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "tools/graphs/chart/chartlooks.h"
#include "tools/graphs/chart/chartpoints.h"

namespace kelvor::graphs {

namespace {

// The property that ties a drawn series to its curve.
constexpr char curveproperty[] = "kelvorcurve";
constexpr double logslack = 1e-12;
// The border round a chart that lays its plot out itself.
constexpr int automaticmargin = 9;
// Ticks are drawn one by one: a division count from a file stays bounded.
constexpr int mostdivisions = 1000;
// A legend entry's line sample and the gaps round it, in pixels.
constexpr double legendsample = 40;
// How far a legend row's edge may stray from the box's by rounding.
constexpr double rowslack = 0.01;

QList<QPointF> qtpoints(const std::vector<PlotPoint>& points) {
    QList<QPointF> list;
    list.reserve(static_cast<qsizetype>(points.size()));
    for (const PlotPoint& p : points)
        if (p.present()) list.append(QPointF(p.x, p.y));
    return list;
}

QAbstractAxis* makeaxis(const Axis& axis, const Font& titlefont, const std::optional<Rgb>& grid,
                        const std::vector<double>& drawnvalues) {
    QAbstractAxis* made = nullptr;
    if (axis.scale == AxisScale::log10) {
        auto* log = new QLogValueAxis;
        log->setBase(10);
        Span span = logspan(drawnvalues);
        // A hair beyond the end powers, so that rounding keeps their ticks.
        log->setRange(span.low * (1 - logslack), span.high * (1 + logslack));
        log->setMinorTickCount(0);
        log->setLabelFormat("%.6g");  // 0.01, 0.1, 1, 10, 100, 1,000
        made = log;
    } else {
        auto* linear = new QValueAxis;
        Span span = linearspan(axis.low, axis.high);
        linear->setRange(span.low, span.high);
        linear->setTickType(QValueAxis::TicksFixed);
        linear->setTickCount(std::clamp(axis.divisions, 1, mostdivisions) + 1);
        linear->setMinorTickCount(0);
        // Numbers follow the chart's fixed English locale: "1,234.50".
        linear->setLabelFormat(axis.labels == TickLabels::twodecimals ? "%.2f"
                               : axis.labels == TickLabels::shortest  ? "%.6g"
                                                                      : "");
        made = linear;
    }
    made->setTitleText(qtext(axis.title));
    made->setTitleFont(qtfont(titlefont));
    made->setTitleBrush(QBrush(Qt::black));
    // A hidden scale keeps its room, so that the axis title stays whole.
    made->setLabelsColor(axis.scalevisible ? QColor(Qt::black) : QColor(Qt::transparent));
    made->setLinePen(linepen(Qt::black, axis.linewidth, false));
    made->setGridLineVisible(grid.has_value());
    if (grid) made->setGridLineColor(rgbcolor(*grid));
    made->setMinorGridLineVisible(false);
    return made;
}

void addseries(QChart& chart, QAbstractSeries* series, int curve, QAbstractAxis* xaxis, QAbstractAxis* yaxis,
               bool inlegend) {
    series->setProperty(curveproperty, curve);
    chart.addSeries(series);
    series->attachAxis(xaxis);
    series->attachAxis(yaxis);
    for (QLegendMarker* marker : chart.legend()->markers(series)) marker->setVisible(inlegend);
}

// A legend entry's name cut, with an ellipsis, to what `width` pixels show.
// The chart's own cutting keeps every shorter copy of a name it is given
// (memory growing with the square of its length): it is only given names
// that fit. A glyph takes at least a pixel, so no more characters than
// pixels are measured, and the work stays linear in the name's length.
QString legendname(const std::string& text, const QFontMetricsF& metrics, double width) {
    QString name = qtext(text);
    const qsizetype most = static_cast<qsizetype>(std::max(width, 1.0)) + 1;
    if (name.size() > most) {
        qsizetype cut = most;
        if (cut > 0 && name.at(cut - 1).isHighSurrogate()) --cut;
        name.truncate(cut);
        name += QChar(0x2026);
    }
    return metrics.elidedText(name, Qt::ElideRight, width);
}

void drawcurve(QChart& chart, const ChartDescription& d, int index, const std::vector<PlotPoint>& points,
               QAbstractAxis* xaxis, QAbstractAxis* yaxis, const QFontMetricsF& metrics, double namewidth,
               double plotpixels) {
    const Curve& curve = d.curves[static_cast<std::size_t>(index)];
    QString name = legendname(curve.name, metrics, namewidth);
    bool entry = inlegend(curve, d, plotpixels);
    if (curve.line) {
        QPen pen = linepen(tablecolor(d.colors, curve.color), curve.linewidth, curve.dashed);
        auto addrun = [&](const QList<QPointF>& run) {
            auto* line = new QLineSeries;
            line->setName(name);
            line->setPen(pen);
            line->append(run);
            addseries(chart, line, index, xaxis, yaxis, entry);
            entry = false;
        };
        for (const auto& run : pointruns(points))
            if (run.size() >= 2) addrun(qtpoints(run));
        // A listed curve keeps its entry even when no stretch of it shows.
        if (entry) addrun({});
    }
    if (curve.markers) {
        auto* scatter = new QScatterSeries;
        scatter->setName(name);
        QImage marker =
            xmarker(curve.markersize, tablecolor(d.colors, curve.markerfill), tablecolor(d.colors, curve.markeredge));
        scatter->setLightMarker(marker);
        scatter->setMarkerSize(marker.width());
        scatter->setPen(Qt::NoPen);
        scatter->append(qtpoints(points));
        addseries(chart, scatter, index, xaxis, yaxis, entry);
    }
}

// The legend's own rows end where the entry before the next one would not
// fit again, so a long name after a short one runs past the box's right edge
// and is cut there. The entries go into rows again, each entry on the row
// while it fits whole, and on a row of its own where it does not.
void wraprows(QLegend& box) {
    qreal left = 0, top = 0, right = 0, bottom = 0;
    if (QGraphicsLayout* layout = box.layout()) layout->getContentsMargins(&left, &top, &right, &bottom);
    for (QGraphicsItem* child : box.childItems()) {
        auto* group = qgraphicsitem_cast<QGraphicsItemGroup*>(child);
        if (group == nullptr) continue;
        const double limit = box.size().width() - group->pos().x() - right;
        double x = 0, y = 0, height = 0;
        for (QGraphicsItem* entry : group->childItems()) {
            if (!entry->isVisible()) continue;
            const QRectF r = entry->boundingRect();
            if (x > 0 && x + r.width() > limit + rowslack) {
                x = 0;
                y += height;
                height = 0;
            }
            entry->setPos(x, y);
            x += r.width();
            height = std::max(height, r.height());
        }
    }
}

// Where each row of the legend's entries ends, from the top of its box, top
// row first, as laid out for the box's present width.
std::vector<double> rowbottoms(QLegend& box) {
    if (QGraphicsLayout* layout = box.layout()) {
        layout->invalidate();
        layout->activate();
    }
    wraprows(box);
    std::map<long, double> rows;  // a row's top, to the pixel: its bottom
    for (QGraphicsItem* child : box.childItems()) {
        const auto* group = qgraphicsitem_cast<QGraphicsItemGroup*>(child);
        if (group == nullptr) continue;
        for (QGraphicsItem* entry : group->childItems()) {
            if (!entry->isVisible()) continue;
            const QRectF r = box.mapRectFromItem(entry, entry->boundingRect());
            double& bottom = rows[std::lround(r.top())];
            bottom = std::max(bottom, r.bottom());
        }
    }
    std::vector<double> bottoms;
    for (const auto& [top, bottom] : rows) bottoms.push_back(bottom);
    return bottoms;
}

// The room the legend's entries keep from its box's bottom edge: `bottom`
// pixels, or below 0 as much as from its top edge.
void setbottommargin(QLegend& box, qreal bottom) {
    QGraphicsLayout* layout = box.layout();
    if (layout == nullptr) return;
    qreal left = 0, top = 0, right = 0, old = 0;
    layout->getContentsMargins(&left, &top, &right, &old);
    layout->setContentsMargins(left, top, right, bottom < 0 ? top : bottom);
}

void placelegend(QChart& chart, const Legend& legend, QSizeF size) {
    QLegend* box = chart.legend();
    box->setVisible(legend.visible);
    box->setFont(qtfont(legend.font));
    box->setLabelColor(Qt::black);
    box->setMarkerShape(QLegend::MarkerShapeFromSeries);
    box->setBrush(QBrush(Qt::white));
    box->setPen(QPen(Qt::white));
    if (legend.corner) {
        box->detachFromChart();
        box->setBackgroundVisible(true);
        box->setAlignment(Qt::AlignTop);
        const double top = size.height() - legend.corner->frombottom;
        const double width = std::max(size.width() - legend.corner->left, 1.0);
        const double room = std::max(legend.corner->frombottom - legend.corner->clearbelow, 0);
        // The box takes the size it is given, however few pixels, and its
        // rows reach its bottom edge: an entry names itself only where the
        // box's inside has the height of its name.
        box->setMinimumSize(0, 0);
        setbottommargin(*box, 0);
        box->setGeometry(QRectF(legend.corner->left, top, width, std::max(room, 1.0)));
        // A row cut by the box's edge would show half its names: the box
        // ends under the last row it holds whole (none: it shows nothing).
        double whole = 0;
        for (double bottom : rowbottoms(*box))
            if (bottom <= room + rowslack) whole = bottom;
        box->setGeometry(QRectF(legend.corner->left, top, width, std::ceil(whole)));
        wraprows(*box);
    } else {
        box->setMinimumSize(-1, -1);
        setbottommargin(*box, -1);
        box->attachToChart();
        box->setBackgroundVisible(false);
        box->setAlignment(Qt::AlignBottom);
    }
}

void relayout(QChart& chart) {
    chart.layout()->invalidate();
    chart.layout()->activate();
}

// Qt places the title, the plot's frame and the tick labels only around a plot
// area of its own layout. So the chart's margins are set until its layout
// lands on the wanted rectangle (the title and the axes take the same room
// each time), and the rectangle is then pinned to the pixel.
void placeplot(QChart& chart, const Margins& m, QSizeF size) {
    QRectF want(m.left, m.top, std::max(size.width() - m.left - m.right, 1.0),
                std::max(size.height() - m.top - m.bottom, 1.0));
    QMarginsF margins(m.left, m.top, m.right, m.bottom);
    for (int pass = 0; pass < 2; ++pass) {
        chart.setMargins(margins.toMargins());
        relayout(chart);
        QRectF got = chart.plotArea();
        if (!got.isValid()) break;
        margins =
            QMarginsF(margins.left() + want.left() - got.left(), margins.top() + want.top() - got.top(),
                      margins.right() + got.right() - want.right(), margins.bottom() + got.bottom() - want.bottom());
    }
    chart.setMargins(margins.toMargins());
    relayout(chart);
    chart.setPlotArea(want);
}

// The plot's backdrop under the grid and its black frame over it (the grid
// lines at the ends would hide a frame of the chart's own), both under the
// axes. Each follows the plot area to the pixel, where the chart's own
// backdrop keeps to its layout, until the next drawing replaces them.
class PlotRect : public QGraphicsObject {
public:
    PlotRect(QChart& chart, qreal z, QPen pen, QBrush brush) : QGraphicsObject(&chart), pen(pen), brush(brush) {
        setZValue(z);
        place(chart.plotArea());
        QObject::connect(&chart, &QChart::plotAreaChanged, this, &PlotRect::place);
    }
    void place(const QRectF& area) {
        prepareGeometryChange();
        this->area = area;
    }
    QRectF boundingRect() const override { return area.adjusted(-1, -1, 1, 1); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->setPen(pen);
        painter->setBrush(brush);
        // A pen's line on the edge pixels, a fill over the whole area.
        double inset = pen.style() == Qt::NoPen ? 0 : 0.5;
        painter->drawRect(area.adjusted(inset, inset, -inset, -inset));
    }

private:
    QRectF area;
    QPen pen;
    QBrush brush;
};

void paintplot(QChart& chart, Rgb background) {
    for (QGraphicsItem* item : chart.childItems())
        if (dynamic_cast<PlotRect*>(item)) delete item;
    // The chart owns them. Shades lie at 1, grid lines at 2, the axes at 3.
    new PlotRect(chart, 0.5, Qt::NoPen, QBrush(rgbcolor(background)));
    new PlotRect(chart, 2.5, QPen(Qt::black, 1), Qt::NoBrush);
}

}  // namespace

void drawchart(const ChartDescription& d, QChart& chart) {
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }
    chart.setAnimationOptions(QChart::NoAnimation);
    // The graph windows shrink to a few pixels; the chart goes with them.
    chart.setMinimumSize(0, 0);
    chart.setBackgroundBrush(QBrush(Qt::white));
    chart.setBackgroundPen(Qt::NoPen);
    chart.setBackgroundRoundness(0);
    chart.setDropShadowEnabled(false);
    chart.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    chart.setLocalizeNumbers(true);
    chart.setTitle(qtext(d.title));
    chart.setTitleFont(qtfont(d.titlefont));
    chart.setTitleBrush(QBrush(Qt::black));
    chart.setPlotAreaBackgroundVisible(false);

    std::vector<std::vector<PlotPoint>> drawn;
    std::vector<double> xvalues, yvalues;
    for (const Curve& curve : d.curves) {
        drawn.push_back(drawnpoints(curve, d));
        for (const PlotPoint& p : drawn.back()) {
            if (!p.present()) continue;
            xvalues.push_back(p.x);
            yvalues.push_back(p.y);
        }
    }
    // Entries made while the legend is hidden stay hidden when it is shown
    // again: the legend is shown or hidden before they are made.
    chart.legend()->setVisible(d.legend.visible);
    QAbstractAxis* xaxis = makeaxis(d.x, d.axistitlefont, d.grid, xvalues);
    QAbstractAxis* yaxis = makeaxis(d.y, d.axistitlefont, d.grid, yvalues);
    chart.addAxis(xaxis, Qt::AlignBottom);
    chart.addAxis(yaxis, Qt::AlignLeft);
    QSizeF size = chart.size();
    // A name as wide as the legend's box less an entry's line sample.
    const QFontMetricsF metrics(qtfont(d.legend.font));
    const double legendleft = d.legend.corner ? d.legend.corner->left : 0;
    const double namewidth = std::max(size.width() - legendleft - legendsample, 1.0);
    // The plot's height, which sets the smallest step a curve shows.
    const double plotpixels = d.plotmargins ? size.height() - d.plotmargins->top - d.plotmargins->bottom
                                            : size.height() - 2 * automaticmargin;
    for (std::size_t k = 0; k < d.curves.size(); ++k)
        drawcurve(chart, d, static_cast<int>(k), drawn[k], xaxis, yaxis, metrics, namewidth, plotpixels);

    placelegend(chart, d.legend, size);
    chart.setPlotArea(QRectF());
    chart.layout()->setContentsMargins(0, 0, 0, 0);
    if (d.plotmargins) {
        placeplot(chart, *d.plotmargins, size);
    } else {
        chart.setMargins(QMargins(automaticmargin, automaticmargin, automaticmargin, automaticmargin));
        relayout(chart);
    }
    paintplot(chart, d.plotbackground);
}

QImage renderchart(const ChartDescription& description, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    QGraphicsScene scene;
    auto* chart = new QChart;  // the scene owns it
    scene.addItem(chart);
    chart->setMinimumSize(0, 0);
    chart->resize(width, height);
    drawchart(description, *chart);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(0, 0, width, height), QRectF(0, 0, width, height));
    return image;
}

double legendrowsheight(QChart& chart) {
    const std::vector<double> bottoms = rowbottoms(*chart.legend());
    return bottoms.empty() ? 0 : bottoms.back();
}

int curveofseries(const QAbstractSeries& series) {
    QVariant curve = series.property(curveproperty);
    return curve.isValid() ? curve.toInt() : -1;
}

}  // namespace kelvor::graphs
