/*
 * Implements the cell grid and the sheet list of the workbook model. Rows are ragged vectors that
 * Sheet::at lengthens on demand, so readers must allow for missing cells and for blank ones made
 * as filler. Sheet names are compared through foldcase, which nametaken applies for both renaming
 * and new chart sheets.
 */
#include "tools/workbook/workbook.h"

#include <algorithm>

namespace kelvor::workbook {

Cell Cell::ofnumber(double value) {
    Cell c;
    c.kind = CellKind::number;
    c.number = value;
    return c;
}

Cell Cell::oftext(std::string value) {
    Cell c;
    c.kind = CellKind::text;
    c.text = std::move(value);
    return c;
}

// A position outside the stored rows or past the end of its row gives nullptr; a filler cell made
// by at is returned as a blank cell.
const Cell* Sheet::cell(int r, int c) const {
    if (r < 0 || c < 0 || r >= static_cast<int>(rows.size())) return nullptr;
    const std::vector<Cell>& row = rows[static_cast<std::size_t>(r)];
    if (c >= static_cast<int>(row.size())) return nullptr;
    return &row[static_cast<std::size_t>(c)];
}

// Both indexes must be 0 or more, as only the upper ends are handled. A later call may lengthen
// the row and move its cells, so do not keep the reference across calls.
Cell& Sheet::at(int r, int c) {
    if (r >= static_cast<int>(rows.size())) rows.resize(static_cast<std::size_t>(r) + 1);
    std::vector<Cell>& row = rows[static_cast<std::size_t>(r)];
    if (c >= static_cast<int>(row.size())) row.resize(static_cast<std::size_t>(c) + 1);
    return row[static_cast<std::size_t>(c)];
}

int Sheet::usedrows() const {
    for (std::size_t r = rows.size(); r > 0; --r) {
        const std::vector<Cell>& row = rows[r - 1];
        if (std::any_of(row.begin(), row.end(), [](const Cell& c) { return c.kind != CellKind::blank; }))
            return static_cast<int>(r);
    }
    return 0;
}

// Each row is searched from its end, and only down to the widest column found so far.
int Sheet::usedcolumns() const {
    int last = 0;
    for (const std::vector<Cell>& row : rows)
        for (std::size_t c = row.size(); c > static_cast<std::size_t>(last); --c)
            if (row[c - 1].kind != CellKind::blank) {
                last = static_cast<int>(c);
                break;
            }
    return last;
}

// The rows below move up by one; the text of formulas that refer to them is not adjusted.
void Sheet::deleterow(int r) {
    if (r >= 0 && r < static_cast<int>(rows.size())) rows.erase(rows.begin() + r);
}

Sheet& Workbook::addworksheet(const std::string& name) {
    sheets.push_back(Sheet{});
    sheets.back().name = name;
    return sheets.back();
}

int Workbook::addchartsheet() {
    // The search starts at one more than the number of chart sheets: with two of them Chart3 is
    // tried first, then Chart4 if that is taken.
    int n = 1;
    for (const Sheet& s : sheets)
        if (s.kind == SheetKind::chart) ++n;
    while (nametaken("Chart" + std::to_string(n))) ++n;
    Sheet chart;
    chart.kind = SheetKind::chart;
    chart.name = "Chart" + std::to_string(n);
    chart.chart = std::make_shared<Chart>();
    sheets.push_back(std::move(chart));
    return static_cast<int>(sheets.size()) - 1;
}

// Folds the letters A to Z only; names that differ in the case of other letters count as
// different.
static std::string foldcase(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool Workbook::nametaken(const std::string& name, int except) const {
    const std::string folded = foldcase(name);
    for (std::size_t i = 0; i < sheets.size(); ++i)
        if (static_cast<int>(i) != except && foldcase(sheets[i].name) == folded) return true;
    return false;
}

bool Workbook::renamesheet(int index, const std::string& name) {
    if (index < 0 || index >= static_cast<int>(sheets.size())) return false;
    if (name.empty() || charactercount(name) > maxsheetname) return false;
    if (name.find_first_of(":\\/?*[]") != std::string::npos) return false;
    if (name.front() == '\'' || name.back() == '\'') return false;
    // The sheet's own index is excepted, so a change of letter case alone is allowed.
    if (nametaken(name, index)) return false;
    sheets[static_cast<std::size_t>(index)].name = name;
    return true;
}

int charactercount(const std::string& text) {
    int n = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted: "é" has two bytes and
    // counts as 1.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string firstcharacters(const std::string& text, int n) {
    int seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // The cut falls where character n + 1 begins, so no character is split: "aéb" with n 2
            // is cut at byte 3.
            if (seen == n) return text.substr(0, i);
            ++seen;
        }
    }
    return text;
}

}  // namespace kelvor::workbook
