/*
 * Sets up a dialog in steps that share only the widget itself: dialogframe fixes its size,
 * okbutton adds a child, and widenfortitle measures the title against the current width. Widening
 * comes last, because it shifts only children that already exist and replaces the earlier fixed
 * size.
 */
#include "tools/graphs/enhanced/window/dialogframe.h"

#include <QPushButton>

#include "common/widgets/titlewidth.h"
#include "tools/graphs/chart/fittext.h"

namespace kelvor::plotmill64 {

Qt::WindowFlags dialogflags() {
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

void dialogframe(QWidget* dialog, const char* name, const char* title, int width, int height) {
    dialog->setObjectName(name);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    dialog->setFixedSize(width, height);
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window, QColor(0x00, 0xFF, 0xFF));
    dialog->setPalette(palette);
    dialog->setAutoFillBackground(true);
}

void widenfortitle(QWidget* dialog) {
    const int laidout = dialog->width(), wanted = widgets::titlewidth(*dialog);
    if (wanted <= laidout) return;
    // Laid out at 250 with 300 wanted, each control moves 25 right. Child windows are skipped, as
    // their positions are not relative to the dialog.
    for (QWidget* child : dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isWindow()) child->move(child->x() + (wanted - laidout) / 2, child->y());
    dialog->setFixedSize(wanted, dialog->height());
}

QPushButton* okbutton(QWidget* dialog, std::function<void()> accept) {
    auto* ok = new QPushButton("OK", dialog);
    ok->setObjectName("OKButton");
    ok->setGeometry(85, 374, 80, 28);
    ok->setFocusPolicy(Qt::NoFocus);
    // With the dialog as context, the connection ends when the dialog is destroyed.
    QObject::connect(ok, &QPushButton::pressed, dialog, std::move(accept));
    return ok;
}

}  // namespace kelvor::plotmill64
