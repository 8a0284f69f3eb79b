#include "tools/graphs/standard/chart/chartwidget.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QXYSeries>

#include "tools/graphs/chart/drawchart.h"
#include "tools/graphs/standard/chart/modelchart.h"
#include "tools/graphs/standard/engine/chartmodel.h"

namespace kelvor::plotmill32 {

namespace {

QString colorname(std::uint32_t rgb) { return QStringLiteral("#%1").arg(rgb & 0xFFFFFFu, 6, 16, QChar('0')); }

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
    series_ = std::move(described.series);
    const QSize size = view_->size();
    view_->setSceneRect(QRectF(QPointF(0, 0), QSizeF(size)));
    chart()->resize(QSizeF(size));
    graphs::drawchart(described.description, *chart());
    hookseries();
}

void ChartWidget::hookseries() {
    for (QAbstractSeries* series : chart()->series()) {
        const int curve = graphs::curveofseries(*series);
        if (curve < 0 || curve >= static_cast<int>(series_.size())) continue;
        const std::int32_t number = series_[static_cast<std::size_t>(curve)];
        auto* xy = qobject_cast<QXYSeries*>(series);
        if (xy == nullptr) continue;
        connect(xy, &QXYSeries::clicked, this, [this, number](const QPointF&) {
            if (seriesclicked) seriesclicked(number);
        });
        connect(xy, &QXYSeries::doubleClicked, this, [this, number](const QPointF&) {
            if (seriesdoubleclicked) seriesdoubleclicked(number);
        });
    }
    for (QLegendMarker* marker : chart()->legend()->markers())
        connect(marker, &QLegendMarker::clicked, this, [this] {
            if (legendclicked) legendclicked();
        });
}

bool ChartWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == footnote_) {
            if (footnoteclicked) footnoteclicked();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kelvor::plotmill32
