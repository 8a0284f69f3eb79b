#include "tools/graphs/chart/fittext.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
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

void fitonscreen(QWidget& window, const QSize& wanted) {
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        window.resize(wanted);
        return;
    }
    const QRect free = screen->availableGeometry();
    const QSize frame = frameallowance(window);
    const int framewidth = frame.width(), frameheight = frame.height();
    const QSize size(std::min(wanted.width(), std::max(free.width() - framewidth, window.minimumWidth())),
                     std::min(wanted.height(), std::max(free.height() - frameheight, window.minimumHeight())));
    window.resize(size.boundedTo(window.maximumSize()));
    window.move(free.left() + std::max((free.width() - window.width() - framewidth) / 2, 0),
                free.top() + std::max((free.height() - window.height() - frameheight) / 2, 0));
}

QScrollArea* scrolledsurface(QWidget& window, QWidget* surface, const QString& name) {
    auto* outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(&window);
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(surface);
    outer->addWidget(scroll);
    return scroll;
}

}  // namespace kelvor::graphs
