/*
 * Keeps the curve marks of two selection grids and turns them into graph settings. Item marks are
 * stored by item number and changed in place. DIF rows are a copy: load fills them in grid order,
 * edits touch only the copy, and apply writes them back through the same row mapping, difentry.
 */
#include "tools/graphs/standard/engine/selection.h"

#include "tools/graphs/standard/engine/graphstate.h"

namespace kelvor::plotmill32 {

void ItemMarks::load(std::int32_t items) {
    // Five items need six entries, as entry 0 is unused. Zero or a negative count still leaves one
    // entry, so items() gives 0 and not −1.
    marks_.assign(static_cast<std::size_t>(items > 0 ? items : 0) + 1, {});
    loaded_ = true;
}

bool ItemMarks::marked(std::int32_t item, int column) const {
    if (item < 1 || item > items() || column < 0 || column >= kMarkColumns) return false;
    return marks_[static_cast<std::size_t>(item)][static_cast<std::size_t>(column)];
}

bool ItemMarks::any() const {
    for (const auto& row : marks_)
        for (const bool mark : row)
            if (mark) return true;
    return false;
}

void ItemMarks::set(std::int32_t item, int column, bool mark) {
    if (item < 1 || item > items() || column < 0 || column >= kMarkColumns) return;
    marks_[static_cast<std::size_t>(item)][static_cast<std::size_t>(column)] = mark;
}

// Outside the grid marked gives false and set then ignores the write, so no check is needed here.
void ItemMarks::toggle(std::int32_t item, int column) { set(item, column, !marked(item, column)); }

void ItemMarks::selectall(int column) {
    for (std::int32_t i = 1; i <= items(); ++i) set(i, column, true);
}

void ItemMarks::clear() {
    for (auto& row : marks_) row = {};
}

void ItemMarks::unload() {
    marks_.assign(1, {});
    loaded_ = false;
}

// One to one for rows 1..D + 2: with D = 3, rows 1 to 5 show entries 5, 4, 1, 2, 3.
std::int32_t difentry(std::int32_t gridrow, std::int32_t difnumber) {
    if (gridrow == 1) return difnumber + 2;
    if (gridrow == 2) return difnumber + 1;
    return gridrow - 2;
}

void DifRows::load(const GraphState& s) {
    const std::int32_t d = s.difnumber < 0 ? 0 : s.difnumber;
    rows_.assign(static_cast<std::size_t>(d) + 2, {});
    for (std::int32_t r = 1; r <= d + 2; ++r) {
        const std::int32_t i = difentry(r, d);
        rows_[static_cast<std::size_t>(r - 1)] = DifRow{s.difcode[i], s.difcurveselect[i], s.diflabel[i]};
    }
    loaded_ = true;
}

const DifRow& DifRows::row(std::int32_t gridrow) const {
    // Static, so the reference returned for a row out of range stays valid.
    static const DifRow none;
    if (gridrow < 1 || gridrow > size()) return none;
    return rows_[static_cast<std::size_t>(gridrow - 1)];
}

void DifRows::toggle(std::int32_t gridrow, int column) {
    if (column != 1 || gridrow < 1 || gridrow > size()) return;
    bool& mark = rows_[static_cast<std::size_t>(gridrow - 1)].marked;
    mark = !mark;
}

void DifRows::selectall() {
    for (DifRow& r : rows_) r.marked = true;
}

void DifRows::clear() {
    for (DifRow& r : rows_) r.marked = false;
}

void DifRows::setlabel(std::int32_t gridrow, const std::string& label) {
    if (gridrow < 1 || gridrow > size()) return;
    rows_[static_cast<std::size_t>(gridrow - 1)].label = label;
}

bool DifRows::apply(GraphState& s) const {
    // Undoes the + 2 of load. Unloaded rows give −2, but then neither loop runs and the result is
    // false.
    const std::int32_t d = size() - 2;
    bool model = false, other = false;
    for (std::int32_t r = 1; r <= size(); ++r)
        (difentry(r, d) == d + 2 ? model : other) |= rows_[static_cast<std::size_t>(r - 1)].marked;
    // Decided before the first write, so a refusal leaves the state untouched.
    if (!model && !other) return false;
    for (std::int32_t r = 1; r <= size(); ++r) {
        const std::int32_t i = difentry(r, d);
        const DifRow& row = rows_[static_cast<std::size_t>(r - 1)];
        s.diflabel.set(i, row.label);
        s.difcurveselect.set(i, row.marked);
    }
    s.bands = s.optioncurve = s.zones = false;
    s.expectedcurve = model;
    s.empiricalcurve = other;
    s.ytype = typenumber(GraphType::dif);
    return true;
}

}  // namespace kelvor::plotmill32
