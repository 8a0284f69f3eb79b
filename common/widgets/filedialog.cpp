/*
 * Each time a folder finishes loading, the dialog's detail columns are widened to their contents
 * and the dialog is enlarged to match. The signal connections must exist before the dialog runs,
 * so choosefile makes them just ahead of exec.
 */
#include "common/widgets/filedialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>
#include <algorithm>

namespace kelvor::widgets {

namespace {

void widencolumns(QFileDialog& dialog) {
    // The list is found by the object name Qt gives it; a dialog without such a child is left as
    // it is.
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (details == nullptr || details->model() == nullptr) return;
    const int columns = details->model()->columnCount(details->rootIndex());
    int wanted = 0;
    for (int c = 0; c < columns; ++c) {
        if (details->isColumnHidden(c)) continue;
        // QTreeView makes this method protected while its base class has it public, hence the
        // cast.
        const int needed = std::max(static_cast<const QAbstractItemView*>(details)->sizeHintForColumn(c),
                                    details->header()->sectionSizeHint(c));
        // Columns only grow, so a wider setting survives, and the sum takes the width actually in
        // force.
        if (details->columnWidth(c) < needed) details->setColumnWidth(c, needed);
        wanted += details->columnWidth(c);
    }
    // The dialog grows by what the list lacks, within the screen.
    const int lacking = wanted + details->verticalScrollBar()->sizeHint().width() + 2 * details->frameWidth() -
                        details->viewport()->width();
    if (lacking <= 0) return;
    int width = dialog.width() + lacking;
    if (const QScreen* screen = dialog.screen()) width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    // The nine-tenths cap can fall below the present width; the test then keeps the dialog from
    // shrinking.
    if (width > dialog.width()) dialog.resize(width, dialog.height());
}

}  // namespace

void fitfilecolumns(QFileDialog& dialog) {
    // The sizes, kinds and dates come in once the folder is read.
    for (auto* model : dialog.findChildren<QFileSystemModel*>())
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog, [&dialog] { widencolumns(dialog); });
}

QString choosefile(QFileDialog& dialog) {
    fitfilecolumns(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace kelvor::widgets
