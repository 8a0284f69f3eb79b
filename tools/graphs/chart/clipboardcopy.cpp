/*
 * Replaces the clipboard's content and reads it back at once to see whether it took. A
 * QGuiApplication must exist first.
 */
#include "tools/graphs/chart/clipboardcopy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QString>

namespace kelvor::graphs {

bool cliptext(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    const QString put = QString::fromStdString(text);
    clipboard->setText(put);
    return clipboard->text() == put;
}

bool clippicture(const QImage& picture) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(picture);
    // Only the sizes are compared, not the pixels. A null picture would match an empty clipboard,
    // hence the second test.
    return clipboard->image().size() == picture.size() && !picture.isNull();
}

}  // namespace kelvor::graphs
