/*
 * Gives a table an item delegate that limits typing in line editors to printable ASCII and lets
 * navigation keys carry the open editor from cell to cell. A key press in an editor is turned into
 * a target cell by moved(). If that differs from the current cell, the text is committed, the
 * editor closed and the target opened; otherwise the key goes to the standard delegate.
 */
#include "tools/graphs/enhanced/window/gridkeys.h"

#include <QKeyEvent>
#include <algorithm>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace kelvor::plotmill64 {

namespace {

// The cell under the key's move from (row, column); the same cell when the
// key moves nowhere.
QModelIndex moved(const QTableWidget* grid, const QModelIndex& from, int key) {
    int row = from.row(), column = from.column();
    const int rows = grid->rowCount(), columns = grid->columnCount();
    const int page = 10;
    switch (key) {
    case Qt::Key_Up: row -= 1; break;
    case Qt::Key_Down: row += 1; break;
    case Qt::Key_Left: column -= 1; break;
    case Qt::Key_Right: column += 1; break;
    case Qt::Key_PageUp: row -= page; break;
    case Qt::Key_PageDown: row += page; break;
    case Qt::Key_End: row = rows - 1; break;
    default: return from;
    }
    // Steps past an edge stop at it: with 25 rows, Page Down from row 20 gives 30, held to 24. The
    // inner max keeps the upper bound from falling below 0 in an empty grid, which std::clamp does
    // not allow.
    row = std::clamp(row, 0, std::max(rows - 1, 0));
    column = std::clamp(column, 0, std::max(columns - 1, 0));
    return grid->model()->index(row, column);
}

class AsciiCells : public QStyledItemDelegate {
public:
    explicit AsciiCells(QTableWidget* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setValidator(new QRegularExpressionValidator(QRegularExpression("[\\x20-\\x7E]*"), line));
        return editor;
    }

protected:
    // Tab is the delegate's own; the moving keys end the edit here and open
    // the editor on the cell they reach.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor != nullptr && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            const QModelIndex from = grid_->currentIndex();
            const QModelIndex to = moved(grid_, from, key);
            // At an edge the clamped target equals the current cell, so Left in the first column
            // still moves the text cursor inside the editor.
            if (to != from) {
                // The commit has to come before the close, while the editor still holds the typed
                // text.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                grid_->setCurrentIndex(to);
                if (to.flags() & Qt::ItemIsEditable) grid_->edit(to);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    QTableWidget* grid_;
};

}  // namespace

void selectiongridkeys(QTableWidget* grid) {
    grid->setItemDelegate(new AsciiCells(grid));
    grid->setSortingEnabled(false);
}

}  // namespace kelvor::plotmill64
