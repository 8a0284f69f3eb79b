/*
 * Paints the window's own controls and turns their Qt events into callbacks. Each control passes
 * itself to its callback, so one handler can serve several controls and tell them apart by index.
 * A callback may be left unset, as each is tested before it is called. The frame's colours and
 * widths come from its current Look, which the handlers change through setlook.
 */
#include "tools/graphs/enhanced/window/controls.h"

#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

namespace kelvor::plotmill64 {

namespace {

// Unpacks red, green and blue from the high byte down: 0x0000A0 gives 0, 0, 160.
QColor qcolor(std::uint32_t rgb) { return QColor::fromRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

constexpr std::uint32_t laidoutborder = 0x0000A0;

}  // namespace

// saved_ holds the wide-bordered look that hover() builds on; look_ is what gets painted and
// starts out thin.
ButtonFrame::ButtonFrame(int index, std::uint32_t fill, QWidget* parent)
    : QWidget(parent), index_(index), saved_{fill, laidoutborder, 5, 16} {
    setObjectName(QString("RightRect$%1").arg(index));
    // The resting look from the start: thin black border, the laid-out fill.
    look_ = {fill, 0x000000, 1, 16};
}

void ButtonFrame::setlook(const Look& look) {
    // An unchanged look costs no painting; a new one is painted at once by repaint() rather than
    // queued.
    if (look == look_) return;
    look_ = look;
    repaint();
}

void ButtonFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the outline, so half its width is taken off each side to keep the
    // border inside the widget: 2.5 pixels for a 5-pixel border.
    const double inset = look_.borderwidth / 2.0;
    painter.setPen(QPen(qcolor(look_.border), look_.borderwidth));
    painter.setBrush(qcolor(look_.fill));
    // The corner oval's width and height are its diameters.
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), look_.corner / 2.0,
                            look_.corner / 2.0);
}

void ButtonFrame::enterEvent(QEnterEvent*) {
    if (entered) entered(*this);
}

void ButtonFrame::leaveEvent(QEvent*) {
    if (left) left(*this);
}

void ButtonFrame::mousePressEvent(QMouseEvent* event) {
    // Accepting the event keeps it from going on to the parent widget.
    event->accept();
    if (pressed) pressed(*this);
}

void ButtonFrame::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (pressed) pressed(*this);
}

ButtonFace::ButtonFace(int index, QWidget* parent) : QWidget(parent), index_(index) {
    setObjectName(QString("RightCanvas$%1").arg(index));
    setFocusPolicy(Qt::StrongFocus);
    // The face paints no background, so what lies behind it shows through.
    setAttribute(Qt::WA_TranslucentBackground);
}

void ButtonFace::focusInEvent(QFocusEvent*) {
    if (focused) focused(*this);
}

void ButtonFace::focusOutEvent(QFocusEvent*) {
    if (unfocused) unfocused(*this);
}

void ButtonFace::keyPressEvent(QKeyEvent* event) {
    // Tab and Backtab move the focus on; every other key presses the button.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (keyed) keyed(*this);
}

FilledRect::FilledRect(int index, std::uint32_t fill, std::uint32_t border, QWidget* parent)
    : QWidget(parent), index_(index), fill_(fill), border_(border) {}

void FilledRect::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(qcolor(border_), 1));
    painter.setBrush(qcolor(fill_));
    // Half a pixel inwards on each side keeps the 1-pixel border within the widget.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

StepButtons::StepButtons(int index, QWidget* parent) : QWidget(parent), index_(index) {
    setObjectName(QString("SliderButtons$%1").arg(index));
    // Neither the strip nor its segments take the focus, so a click on a step leaves the keyboard
    // where it was.
    setFocusPolicy(Qt::NoFocus);
    const char* captions[2] = {"\u25C0", "\u25B6"};
    for (int i = 0; i < 2; ++i) {
        segments_[i] = new QToolButton(this);
        segments_[i]->setText(QString::fromUtf8(captions[i]));
        segments_[i]->setFocusPolicy(Qt::NoFocus);
        segments_[i]->setCheckable(false);
        // The segment number is captured by value, as the loop variable is gone when a click
        // comes.
        QObject::connect(segments_[i], &QToolButton::clicked, this, [this, i] {
            if (pressed) pressed(*this, i);
        });
    }
}

QToolButton* StepButtons::segment(int i) const { return i == 0 || i == 1 ? segments_[i] : nullptr; }

void StepButtons::resizeEvent(QResizeEvent*) {
    // The segments share the width.
    const int half = width() / 2;
    segments_[0]->setGeometry(0, 0, half, height());
    // The right segment takes the odd pixel: a width of 51 splits into 25 and 26.
    segments_[1]->setGeometry(half, 0, width() - half, height());
}

}  // namespace kelvor::plotmill64
