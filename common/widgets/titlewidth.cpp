/*
 * Measures the title in a bold copy of the window's own font, has titlebarroom turn that into a
 * bar width, and caps the result.
 */
#include "common/widgets/titlewidth.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "common/titlebar.h"

namespace kelvor::widgets {

int titlewidth(const QWidget& window) {
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    // An available width of 1920 gives a cap of 1728.
    const int most = screen != nullptr ? screen->availableGeometry().width() * 9 / 10 : 1200;
    QFont titlefont = window.font();
    titlefont.setBold(true);
    return std::min(titlebarroom(QFontMetrics(titlefont).horizontalAdvance(window.windowTitle())), most);
}

}  // namespace kelvor::widgets
