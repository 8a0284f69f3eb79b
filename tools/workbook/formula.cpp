/*
 * Rewrites the references in formula text and stores formulas together with their results.
 * r1c1toa1 and movedformula scan the text from left to right and copy what they do not recognise,
 * using the last character written to tell whether a new word starts. putformula joins conversion,
 * evaluation and storing for one cell. The evaluateunstored functions instead hand whole lists of
 * cells to evaluateinorder and pass on the ones that failed.
 */
#include "tools/workbook/formula.h"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "tools/workbook/chart.h"
#include "tools/workbook/formulaeval.h"
#include "tools/workbook/formulaorder.h"
#include "tools/workbook/readworkbook.h"
#include "tools/workbook/workbook.h"

namespace kelvor::workbook {

using formulaeval::isdigit;
using formulaeval::isletter;
using formulaeval::readnumber;

std::string r1c1toa1(const std::string& formula) {
    std::string out;
    std::size_t i = 0;
    while (i < formula.size()) {
        char c = formula[i];
        if (c == '"') {  // a text literal is copied as it stands
            // A doubled quote inside the literal needs no special case: it ends one literal and
            // starts the next, and both are copied.
            std::size_t end = formula.find('"', i + 1);
            end = end == std::string::npos ? formula.size() : end + 1;
            out += formula.substr(i, end - i);
            i = end;
            continue;
        }
        bool wordstart = out.empty() || !(isletter(out.back()) || isdigit(out.back()) || out.back() == '$');
        if ((c == 'R' || c == 'r') && wordstart) {
            std::size_t j = i + 1;
            long row = 0, col = 0;
            if (readnumber(formula, j, row) && j < formula.size() && (formula[j] == 'C' || formula[j] == 'c')) {
                ++j;
                if (readnumber(formula, j, col) &&
                    (j >= formula.size() || !(isletter(formula[j]) || isdigit(formula[j])))) {
                    // R3C2 becomes $B$3: the row comes first in the source and last in the result,
                    // and both parts are fixed.
                    out += "$" + columnletters(static_cast<int>(col)) + "$" + std::to_string(row);
                    i = j;
                    continue;
                }
            }
        }
        if (isletter(c) && wordstart) {  // a name: raised when a function
            std::size_t j = i;
            while (j < formula.size() && (isletter(formula[j]) || isdigit(formula[j]))) ++j;
            // Taking the word whole keeps an R inside it from being tried as a reference.
            // sum(R1C1) becomes SUM($A$1), while a word without a bracket keeps its case.
            std::string word = formula.substr(i, j - i);
            if (j < formula.size() && formula[j] == '(')
                for (char& w : word) w = static_cast<char>(std::toupper(static_cast<unsigned char>(w)));
            out += word;
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

namespace {

// The A1 reference at i (a cell "$B3", a column "B" before or after ":" or
// a row "3" there), moved by rows and columns where it is relative; false
// when there is none at i.
bool movedreference(const std::string& f, std::size_t& i, int rows, int cols, std::string& out) {
    // i and out change only when a reference is found, because the caller copies the text itself
    // after false. LOG10( shows why the character after the match matters: LOG10 alone would read
    // as a cell.
    std::size_t j = i;
    const bool colfixed = j < f.size() && f[j] == '$';
    if (colfixed) ++j;
    long col = 0;
    const std::size_t letters = j;
    while (j < f.size() && j - letters < 3 && f[j] >= 'A' && f[j] <= 'Z') col = col * 26 + (f[j++] - 'A' + 1);
    const bool hascol = j > letters;
    const bool rowfixed = j < f.size() && f[j] == '$';
    long row = 0;
    std::size_t k = rowfixed ? j + 1 : j;
    const bool hasrow = readnumber(f, k, row);
    if (!hasrow) k = j;
    if (!hascol && !hasrow) return false;
    // A name goes on, or a function: no reference.
    if (k < f.size() && (isletter(f[k]) || isdigit(f[k]) || f[k] == '_' || f[k] == '(' || f[k] == '!' || f[k] == '.'))
        return false;
    const bool partofrange = (k < f.size() && f[k] == ':') || (i > 0 && f[i - 1] == ':');
    if (!hasrow && !partofrange) return false;  // a name of letters only
    if (!hascol && !partofrange) return false;  // a number
    std::string text;
    if (hascol) {
        // A coordinate moved off the grid replaces this whole reference, the other end of a range
        // being handled on its own: B3 moved up three rows has row 0 and gives #REF!.
        const long c = colfixed ? col : col + cols;
        if (c < 1 || c > maxcolumns) return out += "#REF!", i = k, true;
        text += (colfixed ? "$" : "") + columnletters(static_cast<int>(c));
    }
    if (hasrow) {
        // In a row range such as $3:$5 there are no letters, so the $ read as the column's belongs
        // to the row.
        const long r = rowfixed || (!hascol && colfixed) ? row : row + rows;
        if (r < 1 || r > maxrows) return out += "#REF!", i = k, true;
        text += (rowfixed || (!hascol && colfixed) ? "$" : "") + std::to_string(r);
    }
    out += text;
    i = k;
    return true;
}

}  // namespace

std::string movedformula(const std::string& a1formula, int rows, int cols) {
    const std::string& f = a1formula;
    std::string out;
    std::size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        if (c == '"' || c == '\'') {  // a text or a quoted sheet name is copied as it stands
            // A doubled quote stands for one inside the text and is stepped over as a pair.
            // Without a closing quote the rest of the formula is copied.
            std::size_t end = i + 1;
            while (end < f.size() && (f[end] != c || (end + 1 < f.size() && f[end + 1] == c)))
                end += f[end] == c ? 2 : 1;
            end = std::min(end + 1, f.size());
            out += f.substr(i, end - i);
            i = end;
            continue;
        }
        const char before = out.empty() ? ' ' : out.back();
        // Bytes from 0x80 up belong to names in UTF-8, so the B3 in üB3 is not moved.
        const bool wordstart = !(isletter(before) || isdigit(before) || before == '$' || before == '_' ||
                                 before == '.' || static_cast<unsigned char>(before) >= 0x80);
        // References are tried before names. SUM(B$2:B3) moved by one row and one column keeps
        // SUM, which a bracket follows, and becomes SUM(C$2:C4).
        if (wordstart && (c == '$' || isletter(c) || isdigit(c)) && movedreference(f, i, rows, cols, out)) continue;
        if (wordstart && (isletter(c) || isdigit(c) || c == '_')) {  // a name or a number, as it stands
            while (i < f.size() && (isletter(f[i]) || isdigit(f[i]) || f[i] == '_' || f[i] == '.')) out += f[i++];
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

Cell formulaeval::formulacell(const std::string& a1formula, const Value& v) {
    Cell c;
    c.kind = CellKind::formula;
    c.formula = a1formula;
    // An error is kept as text just like a text result, and a blank result counts as 0. The number
    // format is left for the caller to set.
    switch (v.kind) {
        case Value::number: c.number = v.x; break;
        case Value::blank: c.number = 0; break;
        case Value::text:
        case Value::error:
            c.cachedtext = true;
            c.text = v.s;
            break;
    }
    return c;
}

using formulaeval::Evaluator;
using formulaeval::formulacell;
using formulaeval::Value;

Cell evaluateformula(const Sheet& sheet, const std::string& a1formula) {
    int depth = 0;
    Evaluator e(sheet, a1formula, depth);
    return formulacell(a1formula, e.run());
}

void evaluateunstored(Sheet& sheet, const std::vector<std::pair<int, int>>& cells,
                      std::vector<std::string>* unevaluated) {
    std::vector<std::vector<std::string>> failed;
    evaluateinorder({&sheet}, {}, {cells}, {}, failed);
    // Relies on evaluateinorder leaving one list per sheet in failed, even when nothing failed.
    if (unevaluated != nullptr) *unevaluated = failed[0];
}

void evaluateunstored(Workbook& book, const std::vector<std::vector<std::pair<int, int>>>& cells,
                      const std::vector<std::vector<std::pair<int, int>>>& errors) {
    std::vector<Sheet*> sheets;
    // The pointers hold only while book.sheets is not resized; their order ties failed[k] to its
    // sheet.
    for (Sheet& s : book.sheets) sheets.push_back(&s);
    std::vector<std::vector<std::string>> failed;
    evaluateinorder(sheets, book.names, cells, errors, failed);
    for (std::size_t k = 0; k < sheets.size(); ++k)
        for (const std::string& cell : failed[k])
            sheets[k]->warnings.push_back(unevaluatedwarning(sheets[k]->name, cell));
}

void putformula(Sheet& sheet, int row, int col, const std::string& formula) {
    // Row and column count from 1, and the formula comes in R1C1 form but is stored as A1. It is
    // evaluated before the cell is replaced, and the cell's number format is carried over because
    // the assignment overwrites everything else.
    Cell c = evaluateformula(sheet, r1c1toa1(formula));
    Cell& target = sheet.at(row - 1, col - 1);
    c.numberformat = target.numberformat;
    target = std::move(c);
}

}  // namespace kelvor::workbook
