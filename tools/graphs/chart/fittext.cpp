#include "tools/graphs/chart/fittext.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace kelvor::graphs {

bool labelfits(const QLabel& label) {
    const QRect room = label.contentsRect();
    const QFontMetrics metrics(label.font());
    const QString text = label.text();
    if (text.isEmpty()) return true;
    if (!label.wordWrap()) {
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (metrics.horizontalAdvance(line) > room.width()) return false;
        return metrics.height() * int(text.count(QLatin1Char('\n')) + 1) <= room.height();
    }
    // A wrapping label breaks between words only: each word must fit a line,
    // and the wrapped lines the height.
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (metrics.horizontalAdvance(word) > room.width()) return false;
    const QRect wrapped =
        metrics.boundingRect(QRect(0, 0, room.width(), 100000), int(Qt::TextWordWrap | label.alignment()), text);
    return wrapped.height() <= room.height();
}

bool fitlabel(QLabel& label, int smallestpixels) {
    while (!labelfits(label)) {
        QFont font = label.font();
        const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height() - 2;
        if (pixels <= smallestpixels) return false;
        font.setPixelSize(pixels - 1);
        label.setFont(font);
    }
    return true;
}

QSize frameallowance(const QWidget& window) {
    // The frame the window manager adds: known once shown, else a title bar
    // and borders.
    QSize frame = window.frameGeometry().size() - window.size();
    if (!window.isVisible())
        frame = frame.expandedTo(QSize(8, QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8));
    return frame;
}

namespace {

// The scroll area `scrolledsurface` filled `window` with, if any.
const QScrollArea* surfacescroll(const QWidget& window) {
    return window.findChild<const QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
}

// Sizes `window` to `wanted` within `room` and centres its frame in `free`.
void placewithin(QWidget& window, const QSize& wanted, const QRect& free, const QSize& frame) {
    const QSize room(std::max(free.width() - frame.width(), window.minimumWidth()),
                     std::max(free.height() - frame.height(), window.minimumHeight()));
    QSize size = wanted.boundedTo(room);
    if (const QScrollArea* scroll = surfacescroll(window)) {
        // A surface cut one way scrolls that way: its bar takes room the
        // other way, which the window adds where the screen has it, so that
        // the bar never covers the surface's edge.
        const int vertical = scroll->verticalScrollBar()->sizeHint().width();
        const int horizontal = scroll->horizontalScrollBar()->sizeHint().height();
        if (size.height() < wanted.height()) size.setWidth(std::min(wanted.width() + vertical, room.width()));
        if (size.width() < wanted.width()) size.setHeight(std::min(wanted.height() + horizontal, room.height()));
        if (size.height() < wanted.height()) size.setWidth(std::min(wanted.width() + vertical, room.width()));
    }
    window.resize(size.boundedTo(window.maximumSize()));
    // The frame's place: the window manager puts the frame, title bar
    // included, where a window not yet shown is moved to.
    const QPoint frameplace(free.left() + std::max((free.width() - window.width() - frame.width()) / 2, 0),
                            free.top() + std::max((free.height() - window.height() - frame.height()) / 2, 0));
    window.move(frameplace);
}

// Moves `window`'s frame, as large as it is, into `free` where it leaves it.
void keepinside(QWidget& window, const QRect& free, const QSize& frame) {
    const QRect framed(window.pos(), window.size() + frame);
    const int x = std::clamp(framed.left(), free.left(), std::max(free.left(), free.right() + 1 - framed.width()));
    const int y = std::clamp(framed.top(), free.top(), std::max(free.top(), free.bottom() + 1 - framed.height()));
    if (x != framed.left() || y != framed.top()) window.move(x, y);
}

// Fits the window once more when the window manager has framed it: the
// frame was only guessed before, and the window takes the room it leaves.
// A window sized since by someone else keeps its size, its frame moved
// onto the screen where it leaves it.
class FramedRefit : public QObject {
public:
    FramedRefit(QWidget& window, const QSize& wanted)
        : QObject(&window), window_(window), wanted_(wanted), placed_(window.size()) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched != &window_ || !window_.isVisible() ||
            (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize))
            return false;
        const QSize frame = window_.frameGeometry().size() - window_.size();
        if (frame.isNull()) return false;
        window_.removeEventFilter(this);
        deleteLater();
        const QScreen* screen = window_.screen();
        if (screen == nullptr || window_.isMaximized() || window_.isFullScreen()) return false;
        if (window_.size() == placed_)
            placewithin(window_, wanted_, screen->availableGeometry(), frame);
        else
            keepinside(window_, screen->availableGeometry(), frame);
        return false;
    }

private:
    QWidget& window_;
    QSize wanted_, placed_;
};

// A window resized by hand so that its surface scrolls one way only: the
// bar that scrolling takes would cut the surface the other way, so the
// window grows by the bar, where the screen has the room (as its first
// sizing does).
class BarRoom : public QObject {
public:
    BarRoom(QWidget& window, const QScrollArea& scroll) : QObject(&window), window_(window), scroll_(scroll) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_ || event->type() != QEvent::Resize || !window_.isVisible() ||
            scroll_.widget() == nullptr || window_.isMaximized() || window_.isFullScreen())
            return false;
        const QSize size = window_.size(), least = scroll_.widget()->minimumSize();
        const int vertical = scroll_.verticalScrollBar()->sizeHint().width();
        const int horizontal = scroll_.horizontalScrollBar()->sizeHint().height();
        QSize grown = size;
        if (size.height() < least.height() && size.width() >= least.width() && size.width() < least.width() + vertical)
            grown.setWidth(least.width() + vertical);
        if (size.width() < least.width() && size.height() >= least.height() &&
            size.height() < least.height() + horizontal)
            grown.setHeight(least.height() + horizontal);
        if (const QScreen* screen = window_.screen())
            grown = grown.boundedTo(screen->availableGeometry().size() - frameallowance(window_)).expandedTo(size);
        if (grown != size) window_.resize(grown.boundedTo(window_.maximumSize()));
        return false;
    }

private:
    QWidget& window_;
    const QScrollArea& scroll_;
};

}  // namespace

void fitonscreen(QWidget& window, const QSize& wanted) {
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        window.resize(wanted);
        return;
    }
    placewithin(window, wanted, screen->availableGeometry(), frameallowance(window));
    if (!window.isVisible()) new FramedRefit(window, wanted);
}

QScrollArea* scrolledsurface(QWidget& window, QWidget* surface, const QString& name) {
    auto* outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(&window);
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // A frame round the whole surface would say nothing: Tab goes straight
    // to the controls on it, and the area shows each one it reaches.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(surface);
    outer->addWidget(scroll);
    new BarRoom(window, *scroll);
    return scroll;
}

}  // namespace kelvor::graphs
