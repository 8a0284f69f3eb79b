#include "tools/workbook/formula.h"

#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tools/workbook/chart.h"
#include "tools/workbook/formulaeval.h"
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
                    out += "$" + columnletters(static_cast<int>(col)) + "$" + std::to_string(row);
                    i = j;
                    continue;
                }
            }
        }
        if (isletter(c) && wordstart) {  // a name: raised when a function
            std::size_t j = i;
            while (j < formula.size() && (isletter(formula[j]) || isdigit(formula[j]))) ++j;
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

using formulaeval::Evaluator;
using formulaeval::kDeepest;
using formulaeval::SheetFinder;
using formulaeval::textequal;
using formulaeval::Value;

Cell formulacell(const std::string& a1formula, const Value& v) {
    Cell c;
    c.kind = CellKind::formula;
    c.formula = a1formula;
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

// The unstored formula cells of several sheets, `cells[i]` those of
// `sheets[i]`; `failed[i]` gets the cells of sheet i left empty, in the
// order given.
void evaluatecells(const std::vector<Sheet*>& sheets, const std::vector<std::vector<std::pair<int, int>>>& cells,
                   std::vector<std::vector<std::string>>& failed) {
    enum class State { waiting, busy, done, error, failed };
    using Key = std::tuple<std::size_t, int, int>;
    std::map<Key, State> states;
    for (std::size_t k = 0; k < sheets.size() && k < cells.size(); ++k)
        for (const auto& [row, col] : cells[k]) states[{k, row, col}] = State::waiting;
    auto indexof = [&](const Sheet& sheet) {
        for (std::size_t k = 0; k < sheets.size(); ++k)
            if (sheets[k] == &sheet) return k;
        return sheets.size();
    };
    const SheetFinder finder = [&](const std::string& name) -> const Sheet* {
        for (const Sheet* s : sheets)
            if (s->kind == SheetKind::worksheet && textequal(s->name, name) == 1) return s;
        return nullptr;
    };
    // The nesting of the formulas being evaluated, each inside the one that refers to it.
    int depth = 0;
    std::function<bool(const Sheet&, int, int)> resolve = [&](const Sheet& sheet, int row, int col) {
        const std::size_t k = indexof(sheet);
        const auto found = states.find({k, row - 1, col - 1});
        if (found == states.end() || found->second == State::done || found->second == State::error) return true;
        if (found->second != State::waiting) return false;  // circular, or beyond the evaluator
        // Too deep in a chain: the cell waits to be evaluated from a shallower start.
        if (depth >= kDeepest) return false;
        found->second = State::busy;
        Cell& cell = sheets[k]->at(row - 1, col - 1);
        Evaluator e(*sheets[k], cell.formula, depth, true, resolve, finder);
        const Value v = e.run();
        if (e.beyond()) {
            found->second = State::failed;
            return false;
        }
        // An error is kept while the others are evaluated, for IFERROR.
        Cell result = formulacell(cell.formula, v);
        result.numberformat = cell.numberformat;
        cell = std::move(result);
        found->second = v.kind == Value::error ? State::error : State::done;
        return true;
    };
    failed.assign(sheets.size(), {});
    for (std::size_t k = 0; k < sheets.size() && k < cells.size(); ++k)
        for (const auto& [row, col] : cells[k]) resolve(*sheets[k], row + 1, col + 1);
    // A cell without a value a spreadsheet would surely show is empty: an
    // error text would look like data.
    for (std::size_t k = 0; k < sheets.size() && k < cells.size(); ++k)
        for (const auto& [row, col] : cells[k]) {
            const State state = states[{k, row, col}];
            if (state != State::failed && state != State::error) continue;
            sheets[k]->at(row, col) = Cell{};
            failed[k].push_back(columnletters(col + 1) + std::to_string(row + 1));
        }
}

}  // namespace

Cell evaluateformula(const Sheet& sheet, const std::string& a1formula) {
    int depth = 0;
    Evaluator e(sheet, a1formula, depth);
    return formulacell(a1formula, e.run());
}

void evaluateunstored(Sheet& sheet, const std::vector<std::pair<int, int>>& cells,
                      std::vector<std::string>* unevaluated) {
    std::vector<std::vector<std::string>> failed;
    evaluatecells({&sheet}, {cells}, failed);
    if (unevaluated != nullptr) *unevaluated = failed[0];
}

void evaluateunstored(Workbook& book, const std::vector<std::vector<std::pair<int, int>>>& cells) {
    std::vector<Sheet*> sheets;
    for (Sheet& s : book.sheets) sheets.push_back(&s);
    std::vector<std::vector<std::string>> failed;
    evaluatecells(sheets, cells, failed);
    for (std::size_t k = 0; k < sheets.size(); ++k)
        for (const std::string& cell : failed[k])
            sheets[k]->warnings.push_back(unevaluatedwarning(sheets[k]->name, cell));
}

void putformula(Sheet& sheet, int row, int col, const std::string& formula) {
    Cell c = evaluateformula(sheet, r1c1toa1(formula));
    Cell& target = sheet.at(row - 1, col - 1);
    c.numberformat = target.numberformat;
    target = std::move(c);
}

}  // namespace kelvor::workbook
