/*
 * One event filter on the application object sees the events of its widgets and applies two rules:
 * a window or dialog is fitted to the screen as it is shown, and F1 is turned into a help request.
 * The filter calls fitscreen on each Show event, while centreonscreen is for callers that place a
 * window before showing it. Both placement functions work on the screen's available area and
 * assume a 16 by 40 frame while the window is hidden.
 */
#include "analysis/app/window/windowrules.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "analysis/app/window/mainwindow.h"

namespace kelvor {

namespace {

class WindowRules : public QObject {
public:
    explicit WindowRules(MainWindow& main) : QObject(&main), main_(main) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* widget = qobject_cast<QWidget*>(watched);
            // Menus and tips place themselves; windows and dialogs are fitted.
            if (widget != nullptr && (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog))
                fitscreen(widget);
            // False lets the widget go on to handle its own Show event.
            return false;
        }
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
            return QObject::eventFilter(watched, event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // The watched object may be no widget, such as the native window object that Qt hands the
        // key to first; the active window then stands in.
        QWidget* window = widget != nullptr ? widget->window() : QApplication::activeWindow();
        if (window == nullptr) return false;
        if (window == &main_) {
            int context = -1;
            main_.showhelp(context);
            return true;
        }
        // Every other window has a Help button that knows its topic.
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            // The mnemonic sign is removed first, so "&Help" and "Help" both match.
            QString text = button->text();
            text.remove(QLatin1Char('&'));
            if (text == QStringLiteral("Help") && button->isVisibleTo(window) && button->isEnabled()) {
                button->click();
                return true;
            }
        }
        // A message without a topic of its own opens the contents.
        int context = 1;
        main_.showhelp(context);
        return true;
    }

private:
    MainWindow& main_;
};

}  // namespace

// The filter is a child of the main window, so Qt deletes it and ends the filtering with that
// window.
void installwindowrules(MainWindow& main) { qApp->installEventFilter(new WindowRules(main)); }

void fitscreen(QWidget* window) {
    if (window->isMaximized() || window->isFullScreen()) return;
    QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    // The frame is not known before the window is shown: leave room for it.
    const QSize frame = window->isVisible() ? window->frameGeometry().size() - window->size() : QSize(16, 40);
    const QSize room = area.size() - frame;
    if (room.width() <= 0 || room.height() <= 0) return;
    const QSize wanted = window->size().boundedTo(room);
    if (wanted != window->size()) {
        // The minimum size is lowered before the resize, because Qt would not shrink a window
        // below its minimum.
        window->setMinimumSize(window->minimumSize().boundedTo(room));
        window->resize(wanted);
    }
    QRect placed = window->frameGeometry();
    if (!window->isVisible()) placed.setSize(wanted + frame);
    // QRect's right is left + width - 1, hence the + 1: an area from 0 to 1365 and a window 400
    // wide give a largest left of 966. The inner max keeps the upper limit from falling below the
    // lower one, which clamp requires.
    const int x = std::clamp(placed.left(), area.left(), std::max(area.left(), area.right() - placed.width() + 1));
    const int y = std::clamp(placed.top(), area.top(), std::max(area.top(), area.bottom() - placed.height() + 1));
    if (x != placed.left() || y != placed.top()) window->move(x, y);
}

void centreonscreen(QWidget* window) {
    QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr || window->isVisible()) return;
    const QRect area = screen->availableGeometry();
    // The frame is not known before the window is shown: as in fitscreen.
    QRect placed(QPoint(0, 0), window->size() + QSize(16, 40));
    placed.moveCenter(area.center());
    // A window larger than the area keeps its top left corner in view.
    window->move(std::max(placed.left(), area.left()), std::max(placed.top(), area.top()));
}

}  // namespace kelvor
