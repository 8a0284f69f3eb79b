#include "tools/graphs/enhanced/window/drawnbuttons.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

#include "tools/graphs/chart/chartlooks.h"

namespace kelvor::plotmill64 {

namespace {

QFont captionfont() {
    QFont font(kCaptionFace);
    font.setPointSize(kCaptionPoints);
    font.setBold(true);
    return font;
}

// The corner oval's width and height are its diameters.
constexpr double kCornerRadius = kRowCorner / 2.0;

}  // namespace

DrawnButtonCanvas::DrawnButtonCanvas(DrawnButtonRow& row, int index, QWidget* parent)
    : QWidget(parent), row_(row), index_(index) {
    setObjectName(QString("CanvasTest$%1").arg(index));
    // Wide enough for the caption, both of the x-axis button's included, at
    // the user's font.
    const QFontMetrics metrics(captionfont());
    int width = kRowButtonWidth;
    for (std::int64_t absolute : {0, 1})
        if (const auto button = drawnbutton(row.kind_, index, absolute))
            width = std::max(width, metrics.horizontalAdvance(QString::fromStdString(button->caption)) + 2 * kCaptionX);
    resize(width, kRowButtonHeight);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

QString DrawnButtonCanvas::caption() const {
    const auto button = drawnbutton(row_.kind_, index_, row_.xabsolutebutton_);
    return button ? QString::fromStdString(button->caption) : QString();
}

void DrawnButtonCanvas::paintEvent(QPaintEvent*) {
    const auto button = drawnbutton(row_.kind_, index_, row_.xabsolutebutton_);
    if (!button) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(graphs::rgbcolor(button->face));
    painter.drawRoundedRect(QRectF(1, 1, width() - 2, height() - 2), kCornerRadius, kCornerRadius);

    lastring_ = ringfor(row_.downclick, row_.onfocus);
    if (lastring_ != Ring::none) {
        painter.setPen(QPen(graphs::rgbcolor(lastring_ == Ring::press ? kPressRing : kFocusRing), kRowPen));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(0, 0, width(), height()), kCornerRadius, kCornerRadius);
    }
    // A button that cannot be pressed shows a grey caption.
    painter.setPen(isEnabled() ? graphs::rgbcolor(kCaptionColour) : QColor(Qt::gray));
    painter.setFont(captionfont());
    painter.drawText(QPointF(kCaptionX, kCaptionBaseline), QString::fromStdString(button->caption));
    row_.downclick = false;
}

void DrawnButtonCanvas::mousePressEvent(QMouseEvent* event) {
    // Accepted, so that the release comes to this button wherever it happens.
    event->accept();
    row_.downclick = true;
    update();
}

void DrawnButtonCanvas::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // The release position is not examined: a release outside still presses.
    const QPointer<DrawnButtonCanvas> self(this);
    row_.press(index_);
    if (self) update();
}

void DrawnButtonCanvas::keyPressEvent(QKeyEvent* event) {
    row_.press(index_);
    // Not handled by the button: the key goes on to the window.
    event->ignore();
}

void DrawnButtonCanvas::focusInEvent(QFocusEvent*) {
    row_.onfocus = true;
    update();
}

void DrawnButtonCanvas::focusOutEvent(QFocusEvent*) {
    row_.onfocus = false;
    update();
}

DrawnButtonRow::DrawnButtonRow(ButtonRow kind, QWidget* window, const std::int64_t& xabsolutebutton, Action action)
    : kind_(kind), xabsolutebutton_(xabsolutebutton), action_(std::move(action)) {
    for (int i = 1; i <= rowbuttons(kind); ++i) buttons_.push_back(new DrawnButtonCanvas(*this, i, window));
}

void DrawnButtonRow::place(int left, int step, int top) {
    // A button wider than laid out pushes the ones after it along.
    const int gap = step - kRowButtonWidth;
    int next = left;
    for (int i = 0; i < count(); ++i) {
        const int at = std::max(left + step * i, next);
        buttons_[std::size_t(i)]->move(at, top);
        next = at + buttons_[std::size_t(i)]->width() + gap;
    }
}

int DrawnButtonRow::right() const {
    int right = 0;
    for (const DrawnButtonCanvas* b : buttons_) right = std::max(right, b->x() + b->width());
    return right;
}

DrawnButtonCanvas* DrawnButtonRow::CanvasTest(int index) const {
    return index >= 1 && index <= count() ? buttons_[std::size_t(index - 1)] : nullptr;
}

void DrawnButtonRow::press(int index) {
    if (index >= 1 && index <= count() && action_) action_(index);
}

}  // namespace kelvor::plotmill64
