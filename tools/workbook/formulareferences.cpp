// The evaluator's references: cells, ranges, whole columns and other sheets,
// of which only the cells a sheet stores are visited.
#include <algorithm>
#include <optional>
#include <string>

#include "tools/workbook/formulaeval.h"
#include "tools/workbook/workbook.h"

namespace kelvor::workbook::formulaeval {

bool readnumber(const std::string& s, std::size_t& i, long& value) {
    std::size_t start = i;
    value = 0;
    while (i < s.size() && isdigit(s[i]) && i - start < 9) value = value * 10 + (s[i++] - '0');
    return i > start;
}

// Whether cells the formula reads hold their values; a formula that waits
// for others reads nothing more, it is tried again once they have theirs.
bool Evaluator::ready(Dependencies::Ready r) {
    if (r == Dependencies::Ready::later) waiting_ = true;
    if (r == Dependencies::Ready::never) unsupported();
    return r == Dependencies::Ready::yes;
}

// Every cell a waiting formula reads is still asked for, so that all it
// waits for is known at once.
Value Evaluator::cellvalue(const Sheet& sheet, int row, int col) {
    if (dependencies_ != nullptr && !ready(dependencies_->cell(sheet, row, col))) return Value::err("#NAME?");
    if (waiting_) return Value{};
    return storedvalue(sheet.cell(row - 1, col - 1));
}

Value Evaluator::storedvalue(const Cell* c) {
    if (c == nullptr) return Value{};
    switch (c->kind) {
        case CellKind::blank: return Value{};
        case CellKind::number: return Value::num(c->number);
        case CellKind::text: return Value::str(c->text);
        case CellKind::formula:
            if (!c->cachedtext) return Value::num(c->number);
            if (!c->text.empty() && c->text[0] == '#') return Value::err(c->text);
            return Value::str(c->text);
    }
    return Value{};
}

// Column letters at p, an optional $ before them: false for none or
// for a column beyond the sheet's last.
bool Evaluator::columnat(std::size_t& p, long& col) const {
    if (p < s_.size() && s_[p] == '$') ++p;
    const std::size_t start = p;
    col = 0;
    while (p < s_.size() && s_[p] >= 'A' && s_[p] <= 'Z' && p - start < 3) col = col * 26 + (s_[p++] - 'A' + 1);
    return p > start && col <= maxcolumns;
}

// Whether a reference ends at p (no name goes on there).
bool Evaluator::refend(std::size_t p) const {
    return p >= s_.size() || !(isletter(s_[p]) || isdigit(s_[p]) || s_[p] == '(' || s_[p] == '_' || s_[p] == '.');
}

// A1 reference at pos_: optional $, letters, optional $, digits.
bool Evaluator::cellref(int& row, int& col) {
    std::size_t p = pos_;
    long c = 0;
    if (!columnat(p, c)) return false;
    if (p < s_.size() && s_[p] == '$') ++p;
    long r = 0;
    if (!readnumber(s_, p, r) || r < 1 || r > maxrows || !refend(p)) return false;
    pos_ = p;
    row = static_cast<int>(r);
    col = static_cast<int>(c);
    return true;
}

// Whole columns at pos_, "A:A" or "$B:$D".
bool Evaluator::columnsref(int& first, int& last) {
    std::size_t p = pos_;
    long c1 = 0, c2 = 0;
    if (!columnat(p, c1) || p >= s_.size() || s_[p] != ':') return false;
    ++p;
    if (!columnat(p, c2) || !refend(p)) return false;
    pos_ = p;
    first = static_cast<int>(c1);
    last = static_cast<int>(c2);
    return true;
}

// Whole rows at pos_, "40:40" or "$40:$41".
bool Evaluator::rowsref(int& first, int& last) {
    std::size_t p = pos_;
    long r1 = 0, r2 = 0;
    if (p < s_.size() && s_[p] == '$') ++p;
    if (!readnumber(s_, p, r1) || p >= s_.size() || s_[p] != ':') return false;
    ++p;
    if (p < s_.size() && s_[p] == '$') ++p;
    if (!readnumber(s_, p, r2) || !refend(p) || r1 < 1 || r2 < 1 || r1 > maxrows || r2 > maxrows) return false;
    pos_ = p;
    first = static_cast<int>(r1);
    last = static_cast<int>(r2);
    return true;
}

// The range between two corners (rows and columns from 1). In a workbook
// being evaluated it waits until its formulas have their values and is
// read only when a function needs its cells.
Arg Evaluator::rangearg(const Sheet& sheet, int r1, int c1, int r2, int c2) {
    Arg a;
    a.isrange = true;
    a.top = std::min(r1, r2);
    a.left = std::min(c1, c2);
    a.height = std::max(r1, r2) - a.top + 1;
    a.width = std::max(c1, c2) - a.left + 1;
    if (dependencies_ != nullptr) {
        if (!ready(dependencies_->range(sheet, a.top, a.left, std::max(r1, r2), std::max(c1, c2))))
            return unsupportedarg();
        if (!waiting_) a.source = &sheet;
        return a;
    }
    a.source = &sheet;
    read(a);
    return a;
}

// An unread range's cells: only those the sheet stores are visited, blank
// ones left out.
void Evaluator::read(Arg& a) {
    if (a.source == nullptr) return;
    const Sheet& sheet = *a.source;
    a.source = nullptr;
    const long long bottom = a.top + a.height - 1;
    const int right = a.left + a.width - 1;
    const long long lastrow = std::min<long long>(bottom, static_cast<long long>(sheet.rows.size()));
    for (long long r = a.top; r <= lastrow; ++r) {
        const std::size_t stored = sheet.rows[static_cast<std::size_t>(r - 1)].size();
        const int lastcolumn = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(right), stored));
        for (int k = a.left; k <= lastcolumn; ++k) {
            Value v = storedvalue(sheet.cell(static_cast<int>(r - 1), k - 1));
            if (v.kind != Value::blank) a.cells.emplace_back((r - a.top) * a.width + (k - a.left), std::move(v));
        }
    }
}

// The text between the quote at p and its closing quote, a doubled
// quote standing for one ("say ""hi""", 'O''Hara'); p ends after it.
bool Evaluator::quoted(std::size_t& p, std::string& text) const {
    const char quote = s_[p];
    text.clear();
    for (++p; p < s_.size(); ++p) {
        if (s_[p] != quote) {
            text += s_[p];
        } else if (p + 1 < s_.size() && s_[p + 1] == quote) {
            text += quote;
            ++p;
        } else {
            ++p;
            return true;
        }
    }
    return false;
}

// A sheet name and its "!" at pos_: Sheet2! or 'My sheet'! ('' for a quote).
bool Evaluator::sheetprefix(std::string& name) {
    std::size_t p = pos_;
    name.clear();
    if (p < s_.size() && s_[p] == '\'') {
        if (!quoted(p, name)) return false;
    } else {
        while (p < s_.size() && (isletter(s_[p]) || isdigit(s_[p]) || s_[p] == '_' || s_[p] == '.' ||
                                 static_cast<unsigned char>(s_[p]) >= 0x80))
            name += s_[p++];
    }
    if (name.empty() || p >= s_.size() || s_[p] != '!') return false;
    pos_ = p + 1;
    return true;
}

// A reference at pos_ (a cell or range, of this sheet or another), or
// nothing with pos_ unchanged.
std::optional<Arg> Evaluator::reference() {
    const std::size_t start = pos_;
    const Sheet* sheet = &sheet_;
    std::string name;
    if (sheetprefix(name)) {
        sheet = dependencies_ != nullptr ? dependencies_->sheet(name) : nullptr;
        if (sheet == nullptr) return unsupportedarg();  // an unknown sheet, or another workbook
    }
    int r1, c1;
    if (int last = 0; columnsref(c1, last)) return rangearg(*sheet, 1, c1, maxrows, last);
    if (int last = 0; rowsref(r1, last)) return rangearg(*sheet, r1, 1, last, maxcolumns);
    if (!cellref(r1, c1)) {
        if (pos_ != start) return unsupportedarg();
        return std::nullopt;
    }
    if (pos_ < s_.size() && s_[pos_] == ':') {
        ++pos_;
        int r2, c2;
        if (!cellref(r2, c2)) return unsupportedarg();
        return rangearg(*sheet, r1, c1, r2, c2);
    }
    return single(cellvalue(*sheet, r1, c1));
}

}  // namespace kelvor::workbook::formulaeval
