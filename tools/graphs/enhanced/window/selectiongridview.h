#pragma once
// The grids of the selection windows on screen. GridKeys gives any table the
// key navigation the three selection grids share (the two curve-selection
// windows and the customize dialog): every key pressed on a cell or in its
// editor goes through the shared key table first, and a heading press never
// sorts. SelectionGridView shows a SelectionGrid model: the model holds the
// texts and colours, the view mirrors them and writes typed text back.
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <cstdint>
#include <functional>

class QKeyEvent;

namespace kelvor::plotmill64 {

class SelectionGrid;

// The key's character code as the shared key table reads it (Tab 9, arrows
// 28-31, Page Up 11, Page Down 12, End 4, Home 1, Backspace 8, Return 13,
// Escape 27, Delete 127, otherwise the typed character; 0 for a key that
// types nothing).
int gridkeycode(int qtkey, const QString& text);

class GridKeys : public QStyledItemDelegate {
public:
    // Becomes `grid`'s item delegate and watches its keys.
    explicit GridKeys(QTableWidget* grid);
    // The editor closed (its text kept) when `row` is below 0; otherwise the
    // cell made current and, when its item is editable, its editor opened.
    void EditCell(int row, int column);
    // The shared key table at the current cell; true when the key is used up.
    bool CellKeyDown(int code);
    // Copy, Cut, Paste or Select All on the grid's current cell (a paste or
    // cut changes only cells the user may type in); false for other keys.
    bool EditCommand(const QKeyEvent& key);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void endedit();
    QTableWidget* grid_;
    mutable QWidget* editor_ = nullptr;
};

// Makes `grid` a selection grid: GridKeys, no sorting, no sort indicator.
GridKeys* installgridkeys(QTableWidget* grid);

class SelectionGridView : public QTableWidget {
public:
    // A cell's background: 0xRRGGBB, or kNoBackground for the grid's own.
    using Background = std::function<std::uint32_t(std::int64_t row, std::int64_t column)>;
    SelectionGridView(SelectionGrid& model, Background background, QWidget* parent);

    // Every row and cell as the model holds it.
    void showmodel();
    // One cell's text and background again from the model.
    void InvalidateCell(std::int64_t row, std::int64_t column);
    // Cells that open an editor (the others never do).
    void seteditable(std::function<bool(std::int64_t row, std::int64_t column)> editable);
    GridKeys& keys() { return *keys_; }
    SelectionGrid& model() { return model_; }

private:
    void showcell(int row, int column);

    SelectionGrid& model_;
    Background background_;
    std::function<bool(std::int64_t, std::int64_t)> editable_;
    GridKeys* keys_ = nullptr;
    bool showing_ = false;
};

}  // namespace kelvor::plotmill64
