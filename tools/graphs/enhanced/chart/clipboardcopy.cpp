/*
 * Hands text or a picture to the desktop clipboard through QGuiApplication, so the application
 * object must exist before either function is called; the old content is cleared first.
 */
#include "tools/graphs/enhanced/chart/clipboardcopy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QString>

namespace kelvor::plotmill64 {

void cliptext(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdString(text));
}

void clippicture(const QImage& picture) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(picture);
}

}  // namespace kelvor::plotmill64
