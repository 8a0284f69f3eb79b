/*
 * A coloured ring is kept around the control that has the keyboard focus. Each marked window owns
 * one FocusMarker, which hears the application's focus changes and moves a single FocusFrame from
 * control to control by giving it a new parent. Marking can be asked for window by window or,
 * through an event filter on the application, for each window as it shows. Markers and the filter
 * are found again by object name, which keeps repeated requests from adding a second one.
 */
#include "common/widgets/focusframe.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

namespace kelvor::widgets {

namespace {

constexpr int kFrameWidth = 2;
const QColor kFrameColour(0x00, 0x00, 0xc0);
const char* const kMarkerName = "kelvorFocusMarker";

// The frame itself: a ring over the edge of the control it lies in, raised
// above the control's own parts and blind to the mouse.
class FocusFrame : public QWidget {
public:
    FocusFrame() {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("kelvorFocusFrame"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect r = rect();
        painter.fillRect(QRect(r.left(), r.top(), r.width(), kFrameWidth), kFrameColour);
        // bottom() is the last row inside the rectangle, so the + 1 keeps the full thickness: at
        // height 20 it is 19, and rows 18 and 19 are filled. The right edge works the same way.
        painter.fillRect(QRect(r.left(), r.bottom() - kFrameWidth + 1, r.width(), kFrameWidth), kFrameColour);
        painter.fillRect(QRect(r.left(), r.top(), kFrameWidth, r.height()), kFrameColour);
        painter.fillRect(QRect(r.right() - kFrameWidth + 1, r.top(), kFrameWidth, r.height()), kFrameColour);
    }
};

// The controls a user reaches with the keys; a chart or a canvas that draws
// its own focus (and whose picture may be copied) is left alone.
bool markable(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) != nullptr || qobject_cast<const QAbstractItemView*>(w) != nullptr ||
           qobject_cast<const QLineEdit*>(w) != nullptr || qobject_cast<const QAbstractSpinBox*>(w) != nullptr ||
           qobject_cast<const QComboBox*>(w) != nullptr || qobject_cast<const QAbstractSlider*>(w) != nullptr ||
           qobject_cast<const QTextEdit*>(w) != nullptr || qobject_cast<const QPlainTextEdit*>(w) != nullptr;
}

// Follows the focus of one window: the frame moves into the control that
// takes the focus and keeps its size.
class FocusMarker : public QObject {
public:
    // The window is the parent, so the marker goes with it. The direct call to follow covers a
    // control that already had the focus before the connection existed.
    explicit FocusMarker(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QString::fromLatin1(kMarkerName));
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
        follow(QApplication::focusWidget());
    }

    const QWidget* shown() const { return frame_ != nullptr && frame_->isVisible() ? frame_.data() : nullptr; }

    // The frame is not in a layout, so it has to be resized by hand with its control. Returning
    // false lets the control handle the event as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == target_ && event->type() == QEvent::Resize && frame_ != nullptr)
            frame_->setGeometry(target_->rect());
        return false;
    }

private:
    // The filter leaves the old control before the new one is recorded, so only the current target
    // is watched. Focus that moves to another window, to nothing or to an unmarkable control hides
    // the frame.
    void follow(QWidget* now) {
        if (target_ != nullptr) target_->removeEventFilter(this);
        target_ = nullptr;
        if (now == nullptr || now->window() != window_ || !markable(now)) {
            if (frame_ != nullptr) frame_->hide();
            return;
        }
        // The frame is a child of the control it marks and is destroyed with it; the QPointer then
        // reads null and a new frame is made here.
        if (frame_ == nullptr) frame_ = new FocusFrame;
        target_ = now;
        if (frame_->parentWidget() != now) frame_->setParent(now);
        frame_->setGeometry(now->rect());
        frame_->raise();
        // Changing the parent hides a widget, so show() has to come after setParent.
        frame_->show();
        now->installEventFilter(this);
    }

    QWidget* window_;
    QPointer<QWidget> target_;
    QPointer<FocusFrame> frame_;
};

// Marks each window as it first shows.
class WindowWatch : public QObject {
public:
    explicit WindowWatch(QObject* app) : QObject(app) { setObjectName(QStringLiteral("kelvorWindowWatch")); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            // Show events recur whenever a window is reopened; markfocus ignores a window that
            // already has its marker.
            if (w->isWindow()) markfocus(w);
        }
        return false;
    }
};

// FocusMarker has no Q_OBJECT macro, so dynamic_cast does the type check. Looking at direct
// children only keeps a child dialog's marker from being taken for this window's own.
const FocusMarker* markerof(const QWidget* window) {
    return dynamic_cast<const FocusMarker*>(
        window->findChild<QObject*>(QString::fromLatin1(kMarkerName), Qt::FindDirectChildrenOnly));
}

}  // namespace

void markfocus(QWidget* window) {
    if (markerof(window) == nullptr) new FocusMarker(window);
}

// Needs the application object to exist and does nothing before that. The watch belongs to the
// application, and a second call finds it by name and returns.
void markfocusinallwindows() {
    if (qApp == nullptr ||
        qApp->findChild<QObject*>(QStringLiteral("kelvorWindowWatch"), Qt::FindDirectChildrenOnly) != nullptr)
        return;
    qApp->installEventFilter(new WindowWatch(qApp));
}

// Null when the window has no marker or its frame is not visible at the moment.
const QWidget* focusframe(const QWidget* window) {
    const FocusMarker* marker = markerof(window);
    return marker != nullptr ? marker->shown() : nullptr;
}

}  // namespace kelvor::widgets
