/*
 * Keeps a table of cell texts with an optional colour per cell, and turns navigation keys into the
 * next cell to edit. reset fixes the column count and has to come before addrow, which fits each
 * row to it. Cell reads and writes then pass one range check, and mark, unmark and toggle build on
 * those guarded calls. gridkey touches no grid and works from the position and size it is handed.
 */
#include "tools/graphs/enhanced/engine/selectiongrid.h"

#include <utility>

namespace kelvor::plotmill64 {

void SelectionGrid::reset(std::int64_t columns) {
    columns_ = columns > 0 ? columns : 0;
    rows_.clear();
}

void SelectionGrid::addrow(std::vector<std::string> cells) {
    Row row;
    row.text = std::move(cells);
    // Both vectors get exactly columns_ entries, missing ones empty and surplus ones dropped, so
    // inside can test a column without looking at the row.
    row.text.resize(std::size_t(columns_));
    row.colour.resize(std::size_t(columns_));
    rows_.push_back(std::move(row));
}

bool SelectionGrid::inside(std::int64_t row, std::int64_t column) const {
    return row >= 0 && row < ListCount() && column >= 0 && column < columns_;
}

const std::string& SelectionGrid::Cell(std::int64_t row, std::int64_t column) const {
    static const std::string none;
    return inside(row, column) ? rows_[std::size_t(row)].text[std::size_t(column)] : none;
}

void SelectionGrid::setCell(std::int64_t row, std::int64_t column, const std::string& text) {
    if (inside(row, column)) rows_[std::size_t(row)].text[std::size_t(column)] = text;
}

std::optional<std::uint32_t> SelectionGrid::CellBackgroundColor(std::int64_t row, std::int64_t column) const {
    return inside(row, column) ? rows_[std::size_t(row)].colour[std::size_t(column)] : std::nullopt;
}

void SelectionGrid::setCellBackgroundColor(std::int64_t row, std::int64_t column, std::uint32_t colour) {
    if (inside(row, column)) rows_[std::size_t(row)].colour[std::size_t(column)] = colour;
}

void SelectionGrid::mark(std::int64_t row, std::int64_t column) {
    setCell(row, column, kMark);
    setCellBackgroundColor(row, column, kMarkedCell);
}

void SelectionGrid::unmark(std::int64_t row, std::int64_t column) {
    setCell(row, column, "");
    setCellBackgroundColor(row, column, kClearedCell);
}

void SelectionGrid::toggle(std::int64_t row, std::int64_t column) {
    // Outside the grid Cell reads as empty, so mark is called and writes nothing.
    if (Cell(row, column).empty())
        mark(row, column);
    else
        unmark(row, column);
}

GridKeyAnswer gridkey(int key, std::int64_t r, std::int64_t c, std::int64_t columns, std::int64_t rows) {
    GridKeyAnswer a;
    a.used = true;
    auto edit = [&](std::int64_t row, std::int64_t column) { a.edit = std::make_pair(row, column); };
    switch (key) {
        case kKeyTab:
        case kKeyRight:
            if (c < columns - 1) edit(r, c + 1);
            break;
        case kKeyLeft:
            // From column 1 Left opens no editor, which keeps the name column out of reach, yet
            // the key still counts as used.
            if (c > 1) edit(r, c - 1);
            break;
        case kKeyUp:
            if (c > 0) edit(r - 1, c);
            break;
        case kKeyDown:
            if (c > 0 && r < rows - 1) edit(r + 1, c);
            break;
        case kKeyPageUp:
            if (c > 0) edit(1, c);
            break;
        case kKeyPageDown:
            if (c > 0) edit(rows - 1, c);
            break;
        case kKeyEnd: edit(rows - 1, columns - 1); break;
        // Codes 32 to 126 are left to the editor: 65 gives used = false, while 13 is taken without
        // an edit.
        default: a.used = key < 32 || key > 126;
    }
    return a;
}

}  // namespace kelvor::plotmill64
