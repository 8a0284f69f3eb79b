#pragma once
// The curve selections of the two many-curve graphs and what their dialogs do
// to them. The item marks of the multiple-item graph live here and nowhere
// else: the dialog's grid shows and edits them, the replot reads them, so a
// mark left behind a Cancel still counts at the next replot. The DIF dialog
// edits a copy of the DIF rows that only its OK writes back.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor::plotmill32 {

struct GraphState;

// The mark columns of the multiple-item grid; column 3 is the description.
inline constexpr int kModelMark = 0, kEmpiricalMark = 1, kInformationMark = 2, kMarkColumns = 3;

// Items 1..items() with three marks each; an item outside reads unmarked.
class ItemMarks {
public:
    // Sized once, when the dialog first fills its grid; every mark cleared.
    void load(std::int32_t items);
    bool loaded() const { return loaded_; }
    std::int32_t items() const { return static_cast<std::int32_t>(marks_.size()) - 1; }
    bool marked(std::int32_t item, int column) const;
    // Whether any item has any mark.
    bool any() const;
    void set(std::int32_t item, int column, bool mark);
    // A click: a mark column of a data row flips; any other cell stays.
    void toggle(std::int32_t item, int column);
    // Marks every empty cell of a mark column.
    void selectall(int column);
    void clear();
    // The dialog closed by its close box: the next opening starts afresh.
    void unload();

private:
    bool loaded_ = false;
    std::vector<std::array<bool, kMarkColumns>> marks_{1};  // entry 0 unused
};

// One row of the DIF dialog's grid: the code (column 0), the mark (column 1)
// and the label the user may type (column 2).
struct DifRow {
    std::string code;
    bool marked = false;
    std::string label;
};

// The DIF entry a grid row shows: row 1 the model curve (D + 2), row 2 the
// whole sample (D + 1), rows 3..D + 2 the classes 1..D.
std::int32_t difentry(std::int32_t gridrow, std::int32_t difnumber);

// The DIF dialog's grid rows 1..D + 2 (element 0 is grid row 1).
class DifRows {
public:
    // Filled from the DIF rows of the graph data.
    void load(const GraphState& s);
    bool loaded() const { return loaded_; }
    void unload() { loaded_ = false, rows_.clear(); }
    std::int32_t size() const { return static_cast<std::int32_t>(rows_.size()); }
    const DifRow& row(std::int32_t gridrow) const;  // 1..size()
    // Only the mark column answers a click.
    void toggle(std::int32_t gridrow, int column);
    void selectall();
    void clear();
    void setlabel(std::int32_t gridrow, const std::string& label);
    // OK with a row marked: labels and marks written back, the curve flags
    // cleared but for those the marks ask for, and the graph made type 13
    // (true: redraw it). With none marked nothing changes (false): the graph
    // stays as it was.
    bool apply(GraphState& s) const;

private:
    bool loaded_ = false;
    std::vector<DifRow> rows_;
};

}  // namespace kelvor::plotmill32
