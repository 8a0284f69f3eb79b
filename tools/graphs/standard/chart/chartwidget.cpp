#include "tools/graphs/standard/chart/chartwidget.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineF>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QXYSeries>
#include <algorithm>
#include <cmath>

#include "tools/graphs/chart/chartpoints.h"
#include "tools/graphs/chart/drawchart.h"
#include "tools/graphs/standard/chart/modelchart.h"
#include "tools/graphs/standard/engine/chartmodel.h"

namespace kelvor::plotmill32 {

namespace {

QString colorname(std::uint32_t rgb) { return QStringLiteral("#%1").arg(rgb & 0xFFFFFFu, 6, 16, QChar('0')); }

// Room round the plot for the title, the tick labels and the axis titles.
constexpr int kPlotLeft = 80, kPlotTop = 40, kPlotRight = 30, kPlotBottom = 62;
// A legend entry: its line sample and the gaps round it; a row's height, the
// room above the first row and the pixels kept clear under the last, off the
// chart's edge (the controls below the chart lie on its last pixel).
constexpr int kEntryExtra = 40, kLegendRow = 22, kLegendLeft = 10, kLegendAbove = 8, kLegendBelow = 4;
constexpr double kTickPoints = 7.5;
// How near a click must come to a curve to name it, in pixels.
constexpr double kClickPixels = 5;

double segmentdistance(QPointF at, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double length = QPointF::dotProduct(d, d);
    const double t = length > 0 ? std::clamp(QPointF::dotProduct(at - a, d) / length, 0.0, 1.0) : 0.0;
    return QLineF(at, a + t * d).length();
}

// The legend's band of `band` pixels under the plot, the plot kept clear of it.
void setband(graphs::ChartDescription& d, int band) {
    d.plotmargins = graphs::Margins{kPlotLeft, kPlotTop, kPlotRight, kPlotBottom + band};
    d.legend.corner = graphs::Legend::Corner{kLegendLeft, band, kLegendBelow};
}

// The legend's band takes at most a third of the chart's height, whatever
// the number of entries: the plot keeps the rest.
int mostband(int height) { return std::max(height, 0) / 3; }

// The legend in rows under the plot, wrapped at the chart's width so that no
// name is cut, and the plot kept clear of it: the band its rows are reckoned
// to need.
void placeplot(graphs::ChartDescription& d, int width, int height) {
    int rows = 0;
    if (d.legend.visible) {
        QFont font;
        if (d.legend.font.points > 0) font.setPointSizeF(d.legend.font.points);
        const QFontMetrics metrics(font);
        const double plotpixels = height - kPlotTop - kPlotBottom;
        int x = width;  // a new row before the first entry
        for (const graphs::Curve& curve : d.curves) {
            if (!graphs::inlegend(curve, d, plotpixels)) continue;
            // The chart shows no name wider than its legend.
            const int entry =
                std::min(metrics.horizontalAdvance(QString::fromStdString(curve.name)), width) + kEntryExtra;
            if (x + entry > width - kLegendLeft) ++rows, x = kLegendLeft;
            x += entry;
        }
    }
    setband(d, std::min(rows * kLegendRow + (rows > 0 ? kLegendAbove + kLegendBelow : 0), mostband(height)));
}

}  // namespace

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("MSChart1");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    view_ = new QChartView(new QChart(), this);
    view_->setObjectName("ChartView");
    view_->setFrameShape(QFrame::NoFrame);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->chart()->setMinimumSize(0, 0);
    view_->viewport()->installEventFilter(this);
    footnote_ = new QLabel(this);
    footnote_->setObjectName("Footnote");
    footnote_->setAlignment(Qt::AlignCenter);
    footnote_->setAutoFillBackground(true);
    footnote_->setStyleSheet(QStringLiteral("background: white;"));
    footnote_->hide();
    footnote_->installEventFilter(this);
    layout->addWidget(view_, 1);
    layout->addWidget(footnote_, 0);
}

QChart* ChartWidget::chart() const { return view_->chart(); }

void ChartWidget::draw(const ChartModel& model) {
    // The footnote's line comes off the chart's height first.
    footnote_->setVisible(model.footnotevisible);
    if (model.footnotevisible) {
        QFont font = footnote_->font();
        if (model.footnotepoints > 0) font.setPointSizeF(model.footnotepoints);
        footnote_->setFont(font);
        footnote_->setStyleSheet(QStringLiteral("background: white; color: %1;").arg(colorname(model.footnotecolor)));
        footnote_->setText(QString::fromStdString(model.footnote));
    }
    layout()->activate();
    ModelChart described = describemodel(model);
    described.description.plotbackground = backdrop_;
    placeplot(described.description, view_->width(), view_->height());
    series_ = std::move(described.series);
    const QSize size = view_->size();
    view_->setSceneRect(QRectF(QPointF(0, 0), QSizeF(size)));
    chart()->resize(QSizeF(size));
    graphs::drawchart(described.description, *chart());
    // The rows as the legend laid them out: where they take more room than
    // reckoned, the band grows to hold them, within its third of the chart.
    graphs::ChartDescription& d = described.description;
    if (d.legend.visible && d.legend.corner) {
        const int band = d.legend.corner->frombottom;
        const int needed = static_cast<int>(std::ceil(graphs::legendrowsheight(*chart()))) + kLegendBelow;
        if (needed > band && band < mostband(size.height())) {
            setband(d, std::min(needed, mostband(size.height())));
            graphs::drawchart(d, *chart());
        }
    }
    // Small numbers at the ticks: up to 50 divisions share the axis.
    for (QAbstractAxis* axis : chart()->axes()) {
        QFont font = axis->labelsFont();
        font.setPointSizeF(kTickPoints);
        axis->setLabelsFont(font);
    }
    chart()->setBackgroundBrush(QBrush(QColor::fromRgb(backdrop_)));
}

void ChartWidget::setbackdrop(std::uint32_t rgb) {
    backdrop_ = rgb & 0xFFFFFFu;
    chart()->setBackgroundBrush(QBrush(QColor::fromRgb(backdrop_)));
}

std::int32_t ChartWidget::seriesat(QPoint position) const {
    const QPointF at = chart()->mapFromScene(view_->mapToScene(position));
    std::int32_t found = 0;
    double nearest = kClickPixels;
    for (QAbstractSeries* series : chart()->series()) {
        const auto* xy = qobject_cast<QXYSeries*>(series);
        const int curve = graphs::curveofseries(*series);
        if (xy == nullptr || !xy->isVisible() || curve < 0 || curve >= static_cast<int>(series_.size())) continue;
        const bool line = qobject_cast<const QLineSeries*>(series) != nullptr;
        const QList<QPointF> points = xy->points();
        QPointF before;
        for (qsizetype i = 0; i < points.size(); ++i) {
            const QPointF p = chart()->mapToPosition(points[i], const_cast<QXYSeries*>(xy));
            const double distance = line && i > 0 ? segmentdistance(at, before, p) : QLineF(at, p).length();
            if (distance <= nearest) nearest = distance, found = series_[static_cast<std::size_t>(curve)];
            before = p;
        }
    }
    return found;
}

void ChartWidget::pressed(QPoint position, bool doubleclick) {
    if (const std::int32_t series = seriesat(position); series != 0) {
        const auto& answer = doubleclick ? seriesdoubleclicked : seriesclicked;
        if (answer) answer(series);
        return;
    }
    if (doubleclick) return;
    QLegend* legend = chart()->legend();
    if (legend->isVisible() && legend->sceneBoundingRect().contains(view_->mapToScene(position))) {
        if (legendclicked) legendclicked();
    } else if (elsewhereclicked) {
        elsewhereclicked();
    }
}

bool ChartWidget::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress, twice = event->type() == QEvent::MouseButtonDblClick;
    if (!press && !twice) return QWidget::eventFilter(watched, event);
    if (watched == footnote_) {
        if (press && footnoteclicked) footnoteclicked();
        return true;
    }
    // Answered after the event: the answer redraws the chart under the mouse.
    const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
    QTimer::singleShot(0, this, [this, position, twice] { pressed(position, twice); });
    return true;
}

}  // namespace kelvor::plotmill32
