/*
 * Keeps a binary indexed tree over one column's number and formula cells, so that the sum of a row
 * range is the difference of two prefix sums. The constructor fixes the rows and builds the
 * partial sums; settle later adds one formula cell's value to the places that cover it, and add
 * reads two prefixes. Sums go through addexact, which gathers rounding errors in low.
 */
#include "tools/workbook/formulasums.h"

#include <algorithm>
#include <cmath>

#include "tools/workbook/formulaeval.h"
#include "tools/workbook/workbook.h"

namespace kelvor::workbook {

namespace {

// What a cell adds to a sum: its number, or an error; a text or a blank nothing.
bool cellnumber(const Cell& c, double& x, bool& error) {
    x = 0;
    error = false;
    if (c.kind == CellKind::number || (c.kind == CellKind::formula && !c.cachedtext)) {
        x = c.number;
        return true;
    }
    // An error is known by the first character of the formula's cached text; any other cached text
    // adds nothing.
    error = c.kind == CellKind::formula && !c.text.empty() && c.text[0] == '#';
    return error;
}

}  // namespace

ColumnSums::ColumnSums(const Sheet& sheet, int col) {
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        const Cell* c = sheet.cell(static_cast<int>(r), col);
        if (c != nullptr && c->kind != CellKind::blank && c->kind != CellKind::text)
            rows_.push_back(static_cast<int>(r));
    }
    tree_.assign(rows_.size() + 1, Node{});
    for (std::size_t i = 1; i <= rows_.size(); ++i) {
        put(i, *sheet.cell(rows_[i - 1], col));
        // i & (~i + 1) is the lowest set bit of i: place 6 has bit 2 and hands its sum to place 8.
        // Going upward, place i is complete before it is passed on.
        const std::size_t parent = i + (i & (~i + 1));
        if (parent <= rows_.size()) join(tree_[parent], tree_[i]);
    }
}

void ColumnSums::join(Node& into, const Node& part) const {
    formulaeval::addexact(into.high, into.low, part.high);
    into.low += part.low;
    into.largest = std::max(into.largest, part.largest);
    into.errors += part.errors;
}

// The cell's own value into its place, before the places above take it.
void ColumnSums::put(std::size_t place, const Cell& cell) {
    double x = 0;
    bool error = false;
    if (!cellnumber(cell, x, error)) return;
    Node& n = tree_[place];
    if (error) ++n.errors;
    formulaeval::addexact(n.high, n.low, x);
    n.largest = std::max(n.largest, std::fabs(x));
}

// Call once for each cell, since a second call adds the value again. Rows the constructor did not
// store are ignored.
void ColumnSums::settle(int row, const Cell& cell) {
    const auto found = std::lower_bound(rows_.begin(), rows_.end(), row);
    if (found == rows_.end() || *found != row) return;
    Node own;
    bool error = false;
    if (!cellnumber(cell, own.high, error)) return;
    own.errors = error ? 1 : 0;
    own.largest = std::fabs(own.high);
    for (std::size_t i = static_cast<std::size_t>(found - rows_.begin()) + 1; i < tree_.size(); i += i & (~i + 1))
        join(tree_[i], own);
}

ColumnSums::Node ColumnSums::prefix(std::size_t count) const {
    Node n;
    // For count 6 this joins tree_[6] (places 5 and 6) and tree_[4] (places 1 to 4).
    for (std::size_t i = count; i > 0; i -= i & (~i + 1)) join(n, tree_[i]);
    return n;
}

bool ColumnSums::add(int top, int bottom, double& high, double& low, double& largest) const {
    // With stored rows 2, 5 and 9, top 3 and bottom 9 give first 1 and last 2, which leaves row 5.
    const auto first = static_cast<std::size_t>(std::lower_bound(rows_.begin(), rows_.end(), top) - rows_.begin());
    const auto last = static_cast<std::size_t>(std::lower_bound(rows_.begin(), rows_.end(), bottom) - rows_.begin());
    if (first >= last) return true;
    const Node upto = prefix(last), before = prefix(first);
    if (upto.errors > before.errors) return false;
    formulaeval::addexact(high, low, upto.high);
    formulaeval::addexact(high, low, -before.high);
    low += upto.low - before.low;
    // A maximum cannot be subtracted like a sum, so the bound covers all rows before bottom.
    largest = std::max(largest, upto.largest);
    return true;
}

}  // namespace kelvor::workbook
