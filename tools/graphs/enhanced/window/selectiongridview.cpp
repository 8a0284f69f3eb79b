/*
 * Adds table-driven key navigation to grids and mirrors a SelectionGrid model in a table widget.
 * GridKeys is both the grid's delegate and its event filter, so keys pressed on the grid and in an
 * open editor meet in eventFilter(), which turns them into codes for gridkey() and carries out the
 * cell change it answers. SelectionGridView copies model cells into items through showcell() and
 * sends edits back through itemChanged. The showing_ flag separates the two directions.
 */
#include "tools/graphs/enhanced/window/selectiongridview.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>

#include "tools/graphs/chart/chartlooks.h"
#include "tools/graphs/enhanced/engine/selectiongrid.h"
#include "tools/graphs/enhanced/engine/selections.h"

namespace kelvor::plotmill64 {

// Named keys are matched before the text is looked at, because keys such as the arrows type
// nothing and would otherwise give 0. Shift+Tab arrives as Backtab and gets the same code as Tab.
// For other keys the first UTF-16 unit counts, so "a" gives 97.
int gridkeycode(int qtkey, const QString& text) {
    switch (qtkey) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return kKeyTab;
        case Qt::Key_Right: return kKeyRight;
        case Qt::Key_Left: return kKeyLeft;
        case Qt::Key_Up: return kKeyUp;
        case Qt::Key_Down: return kKeyDown;
        case Qt::Key_PageUp: return kKeyPageUp;
        case Qt::Key_PageDown: return kKeyPageDown;
        case Qt::Key_End: return kKeyEnd;
        case Qt::Key_Home: return kKeyHome;
        case Qt::Key_Backspace: return kKeyBackspace;
        case Qt::Key_Return:
        case Qt::Key_Enter: return kKeyReturn;
        case Qt::Key_Escape: return kKeyEscape;
        case Qt::Key_Delete: return kKeyDelete;
        default: return text.isEmpty() ? 0 : int(text.at(0).unicode());
    }
}

// The view installs its delegate as event filter on the editors it opens, but not on itself, hence
// the explicit call for the grid. The grid is also the parent, since setItemDelegate() takes no
// ownership.
GridKeys::GridKeys(QTableWidget* grid) : QStyledItemDelegate(grid), grid_(grid) {
    grid->setItemDelegate(this);
    grid->installEventFilter(this);
}

QWidget* GridKeys::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    editor_ = QStyledItemDelegate::createEditor(parent, option, index);
    return editor_;
}

void GridKeys::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    // The comparison keeps a newer editor remembered when an older one is destroyed after it.
    if (editor == editor_) editor_ = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void GridKeys::endedit() {
    // A local copy is needed because closing makes the view call destroyEditor(), which clears
    // editor_.
    QWidget* editor = editor_;
    if (editor == nullptr) return;
    // What was typed stays in the cell.
    emit commitData(editor);
    // NoHint stops the view from choosing a next cell itself; EditCell() does that.
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// The open edit ends before the range check, so a position outside the grid, such as row -1,
// closes the editor and leaves the current cell alone.
void GridKeys::EditCell(int row, int column) {
    endedit();
    if (row < 0 || row >= grid_->rowCount() || column < 0 || column >= grid_->columnCount()) return;
    grid_->setCurrentCell(row, column);
    QTableWidgetItem* item = grid_->item(row, column);
    // editItem() opens the editor even when the view's edit triggers are switched off. A cell that
    // is not editable just becomes current.
    if (item != nullptr && (item->flags() & Qt::ItemIsEditable)) grid_->editItem(item);
}

// Without a current cell the key is reported as unused and goes on to its normal handling. Note
// that gridkey() takes the column count before the row count. Its answer has two independent
// parts: the cell to edit, if any, and whether the key is used up.
bool GridKeys::CellKeyDown(int code) {
    const int row = grid_->currentRow(), column = grid_->currentColumn();
    if (row < 0 || column < 0) return false;
    const GridKeyAnswer answer = gridkey(code, row, column, grid_->columnCount(), grid_->rowCount());
    if (answer.edit) EditCell(int(answer.edit->first), int(answer.edit->second));
    return answer.used;
}

// A recognised command returns true even if it changes nothing, such as Copy on a position without
// an item. Cut on a read-only cell still copies its text but does not clear it.
bool GridKeys::EditCommand(const QKeyEvent& key) {
    QTableWidgetItem* cell = grid_->currentItem();
    const bool editable = cell != nullptr && (cell->flags() & Qt::ItemIsEditable);
    QClipboard* clipboard = QApplication::clipboard();
    if (key.matches(QKeySequence::SelectAll)) {
        grid_->selectAll();
    } else if (key.matches(QKeySequence::Copy)) {
        if (cell != nullptr) clipboard->setText(cell->text());
    } else if (key.matches(QKeySequence::Cut)) {
        if (cell != nullptr) clipboard->setText(cell->text());
        if (editable) cell->setText(QString());
    } else if (key.matches(QKeySequence::Paste)) {
        // Only cells the user may type in take text; the marks stay clicks.
        if (editable) cell->setText(clipboard->text().section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r')));
    } else {
        return false;
    }
    return true;
}

bool GridKeys::eventFilter(QObject* watched, QEvent* event) {
    // The editor's keys and the grid's own, before either acts on them.
    if (event->type() == QEvent::KeyPress && (watched == grid_ || watched == editor_)) {
        // The clipboard keys are sorted out before the key table, because Ctrl with a letter can
        // carry a control character as text: Ctrl+A may give 1, the code that also stands for
        // Home. With an editor open the result is false, so the editor carries out the command on
        // its own text.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Copy, Cut, Paste and Select All: an open editor's own, else the grid's.
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Paste) ||
            key->matches(QKeySequence::SelectAll))
            return watched == grid_ && EditCommand(*key);
        if (CellKeyDown(gridkeycode(key->key(), key->text()))) return true;
    }
    // The delegate's own handling is for editors; the grid is not one.
    return watched == grid_ ? false : QStyledItemDelegate::eventFilter(watched, event);
}

GridKeys* installgridkeys(QTableWidget* grid) {
    // Unsorted rows keep their positions, which SelectionGridView relies on when it uses an item's
    // row as the model's row.
    grid->setSortingEnabled(false);
    grid->horizontalHeader()->setSortIndicatorShown(false);
    grid->horizontalHeader()->setSectionsClickable(false);
    grid->horizontalHeader()->setSectionsMovable(false);
    return new GridKeys(grid);
}

// The model is held by reference and must outlive the view.
SelectionGridView::SelectionGridView(SelectionGrid& model, Background background, QWidget* parent)
    : QTableWidget(parent), model_(model), background_(std::move(background)) {
    setObjectName("itGrid1");
    keys_ = installgridkeys(this);
    // With no triggers set, clicks and typing open no editor; that takes an explicit call such as
    // EditCell().
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(18);
    // Typed text goes into the model, where the windows' actions read it.
    QObject::connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Items also report changes made by showcell(). Without the showing_ test, a new item's
        // still empty text would be written over the model's cell before showcell() had read it.
        if (!showing_ && item != nullptr) model_.setCell(item->row(), item->column(), item->text().toStdString());
    });
}

// This only stores the test; item flags change when a cell is next shown. While no test is set,
// showcell() makes no cell editable.
void SelectionGridView::seteditable(std::function<bool(std::int64_t, std::int64_t)> editable) {
    editable_ = std::move(editable);
}

void SelectionGridView::showmodel() {
    showing_ = true;
    setColumnCount(int(model_.ColumnCount()));
    setRowCount(int(model_.ListCount()));
    // The flag is dropped before the loop because showcell() sets and clears it itself; it is a
    // plain switch and does not nest.
    showing_ = false;
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c) showcell(r, c);
}

// The bounds are the view's own counts, so rows added to the model since the last showmodel() are
// ignored until it runs again.
void SelectionGridView::InvalidateCell(std::int64_t row, std::int64_t column) {
    if (row >= 0 && row < rowCount() && column >= 0 && column < columnCount()) showcell(int(row), int(column));
}

void SelectionGridView::showcell(int row, int column) {
    showing_ = true;
    QTableWidgetItem* cell = item(row, column);
    // Existing items are reused, and setItem() gives a new one to the table, which then owns it.
    if (cell == nullptr) {
        cell = new QTableWidgetItem;
        setItem(row, column, cell);
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable_ && editable_(row, column)) flags |= Qt::ItemIsEditable;
    cell->setFlags(flags);
    cell->setText(QString::fromStdString(model_.Cell(row, column)));
    const std::uint32_t colour = background_ ? background_(row, column) : kNoBackground;
    // An empty brush removes an earlier colour, so the grid's own background shows again.
    cell->setBackground(colour == kNoBackground ? QBrush() : QBrush(graphs::rgbcolor(colour)));
    showing_ = false;
}

}  // namespace kelvor::plotmill64
