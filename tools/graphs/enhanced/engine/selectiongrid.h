#pragma once
// The grids of the two curve-selection windows as plain models: cell texts row
// by row and the background each cell was last given. The display state owns
// one for "Multiple ICCs" and one for "Non-Uniform DIF"; the windows show and
// edit them, the graph assembly reads them, so both graphs run headless. A
// window hidden keeps its grid; a window closed empties it.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvor::plotmill64 {

// A mark cell marked, a mark cell cleared, and the DIF grid's fixed colours.
inline constexpr std::uint32_t kMarkedCell = 0x00FF00, kClearedCell = 0xFFFFFF, kTitleCell = 0xFFFF00;
// The text a click writes as a mark; any non-empty text counts as one.
inline constexpr const char* kMark = "x";

class SelectionGrid {
public:
    // No rows, `columns` columns.
    void reset(std::int64_t columns);
    void addrow(std::vector<std::string> cells);
    std::int64_t ColumnCount() const { return columns_; }
    std::int64_t ListCount() const { return std::int64_t(rows_.size()); }
    std::int64_t LastIndex() const { return ListCount() - 1; }
    bool filled() const { return columns_ > 0; }

    // The cell's text; "" for a cell outside the grid.
    const std::string& Cell(std::int64_t row, std::int64_t column) const;
    // Outside the grid nothing is written.
    void setCell(std::int64_t row, std::int64_t column, const std::string& text);
    // The colour a cell was given, none when it never was.
    std::optional<std::uint32_t> CellBackgroundColor(std::int64_t row, std::int64_t column) const;
    void setCellBackgroundColor(std::int64_t row, std::int64_t column, std::uint32_t colour);

    // The cell marked ("x" on green) or cleared ("" on white).
    void mark(std::int64_t row, std::int64_t column);
    void unmark(std::int64_t row, std::int64_t column);
    // A click on a mark cell: a marked cell (any text) cleared, an empty one
    // marked.
    void toggle(std::int64_t row, std::int64_t column);

private:
    struct Row {
        std::vector<std::string> text;
        std::vector<std::optional<std::uint32_t>> colour;
    };
    bool inside(std::int64_t row, std::int64_t column) const;

    std::int64_t columns_ = 0;
    std::vector<Row> rows_;
};

// The key navigation the selection grids share. Keys by their character code:
// Tab 9, → 29, ← 28, ↑ 30, ↓ 31, Page Up 11, Page Down 12, End 4; others as
// typed. `edit` is the cell whose editor opens (a row below 0 only ends the
// current edit); `used` says the key is taken here, so neither the grid nor
// the cell editor acts on it.
struct GridKeyAnswer {
    bool used = false;
    std::optional<std::pair<std::int64_t, std::int64_t>> edit;
};
inline constexpr int kKeyTab = 9, kKeyRight = 29, kKeyLeft = 28, kKeyUp = 30, kKeyDown = 31, kKeyPageUp = 11,
                     kKeyPageDown = 12, kKeyEnd = 4, kKeyHome = 1, kKeyBackspace = 8, kKeyReturn = 13, kKeyEscape = 27,
                     kKeyDelete = 127;
GridKeyAnswer gridkey(int key, std::int64_t row, std::int64_t column, std::int64_t columns, std::int64_t rows);

}  // namespace kelvor::plotmill64
