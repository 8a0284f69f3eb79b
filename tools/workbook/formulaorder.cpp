// The formulas of a workbook stored without values, evaluated in dependency
// order: a work list of cells, each evaluated once all the formula cells it
// reads have their values, so that a chain of any length and in any order
// of its cells gets its values without a recursion the input could deepen.
// A formula that reads cells still waiting is tried again after them; one
// that reaches itself, also across sheets, is left empty.
#include "tools/workbook/formulaorder.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/workbook/chart.h"
#include "tools/workbook/formulaeval.h"
#include "tools/workbook/formulasums.h"
#include "tools/workbook/workbook.h"

namespace kelvor::workbook {

namespace {

using formulaeval::Dependencies;
using formulaeval::Evaluator;
using formulaeval::textequal;
using formulaeval::Value;

// A cell of the workbook: its sheet, row (20 bits) and column (14 bits), from 0.
using Key = std::uint64_t;
Key keyof(std::size_t sheet, int row, int col) {
    return static_cast<Key>(sheet) << 34 | static_cast<Key>(row) << 14 | static_cast<Key>(col);
}
std::size_t sheetof(Key k) { return static_cast<std::size_t>(k >> 34); }
int rowof(Key k) { return static_cast<int>((k >> 14) & 0xFFFFF); }
int columnof(Key k) { return static_cast<int>(k & 0x3FFF); }

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

Cell formularesult(const Cell& cell, const Value& v) {
    Cell c = formulaeval::formulacell(cell.formula, v);
    c.numberformat = cell.numberformat;
    return c;
}

bool iserror(const Cell* c) {
    return c != nullptr && c->kind == CellKind::formula && c->cachedtext && !c->text.empty() && c->text[0] == '#';
}

class Evaluation final : public Dependencies {
public:
    Evaluation(const std::vector<Sheet*>& sheets, const std::vector<DefinedName>& names)
        : sheets_(sheets), open_(sheets.size()), sums_(sheets.size()) {
        for (std::size_t k = 0; k < sheets.size(); ++k) {
            index_[sheets[k]] = k;
            std::size_t w = 0;
            for (const auto& row : sheets[k]->rows) w = std::max(w, row.size());
            widths_.push_back(static_cast<int>(w));
        }
        for (const DefinedName& n : names) names_[{n.sheet, upper(n.name)}] = n.text;
    }

    // A formula cell stored without its value, to be evaluated.
    void add(std::size_t k, int row, int col) {
        if (states_.emplace(keyof(k, row, col), State::waiting).second) open_[k][col].insert(row);
    }
    // Evaluates the cell, and first every formula it waits for.
    void evaluate(std::size_t k, int row, int col) {
        const auto found = states_.find(keyof(k, row, col));
        if (found == states_.end() || found->second != State::waiting) return;
        stack_.push_back(found->first);
        while (!stack_.empty()) {
            const Key key = stack_.back();
            const State state = states_[key];
            if (state == State::done || state == State::failed) {
                stack_.pop_back();
                continue;
            }
            states_[key] = State::started;
            attempt(key);
        }
    }
    bool failed(std::size_t k, int row, int col) const {
        const auto found = states_.find(keyof(k, row, col));
        return found != states_.end() && found->second != State::done;
    }

    Ready cell(const Sheet& sheet, int row, int col) override {
        const auto found = states_.find(keyof(index_.at(&sheet), row - 1, col - 1));
        if (found == states_.end() || found->second == State::done) return Ready::yes;
        return wait(found->first);
    }
    // The first formula without its value in each column of the range decides.
    Ready range(const Sheet& sheet, int top, int left, int bottom, int right) override {
        const std::map<int, std::set<int>>& open = open_[index_.at(&sheet)];
        Ready ready = Ready::yes;
        for (auto column = open.lower_bound(left - 1); column != open.end() && column->first < right; ++column) {
            const auto row = column->second.lower_bound(top - 1);
            if (row == column->second.end() || *row >= bottom) continue;
            if (wait(keyof(index_.at(&sheet), *row, column->first)) == Ready::never) return Ready::never;
            ready = Ready::later;
        }
        return ready;
    }
    bool sum(const Sheet& sheet, int top, int left, int bottom, int right, double& high, double& low,
             double& largest) override {
        const std::size_t k = index_.at(&sheet);
        std::map<int, ColumnSums>& sums = sums_[k];
        high = low = largest = 0;
        const int last = std::min(right, widths_[k]);
        for (int col = left; col <= last; ++col) {
            auto found = sums.find(col - 1);
            if (found == sums.end()) found = sums.emplace(col - 1, ColumnSums(sheet, col - 1)).first;
            if (!found->second.add(top - 1, bottom, high, low, largest)) return false;
        }
        return true;
    }
    const Sheet* sheet(const std::string& name) override {
        for (const Sheet* s : sheets_)
            if (s->kind == SheetKind::worksheet && textequal(s->name, name) == 1) return s;
        return nullptr;
    }
    const std::string* name(const Sheet& sheet, const std::string& name) override {
        const std::string key = upper(name);
        auto found = names_.find({static_cast<int>(index_.at(&sheet)), key});
        if (found == names_.end()) found = names_.find({-1, key});
        return found == names_.end() ? nullptr : &found->second;
    }

private:
    enum class State : unsigned char { waiting, started, done, failed };

    Ready wait(Key key) {
        if (states_[key] == State::failed) return Ready::never;
        waiting_.push_back(key);
        return Ready::later;
    }

    // One try at the cell on top of the work list.
    void attempt(Key key) {
        Sheet& sheet = *sheets_[sheetof(key)];
        Cell& cell = sheet.at(rowof(key), columnof(key));
        waiting_.clear();
        int depth = 0;
        Evaluator e(sheet, cell.formula, depth, true, this);
        const Value v = e.run();
        if (e.waiting()) {
            waitfor(key);
        } else if (e.beyond()) {
            states_[key] = State::failed;
        } else {
            cell = formularesult(cell, v);
            states_[key] = State::done;
            open_[sheetof(key)][columnof(key)].erase(rowof(key));
            const auto sums = sums_[sheetof(key)].find(columnof(key));
            if (sums != sums_[sheetof(key)].end()) sums->second.settle(rowof(key), cell);
        }
    }
    // The cells the formula waits for go on the work list above it; one
    // already started is a cell that reaches itself: every cell of that
    // cycle fails.
    void waitfor(Key key) {
        for (const Key k : waiting_)
            if (states_[k] == State::started) {
                std::size_t at = stack_.size();
                while (at > 0 && stack_[at - 1] != k) --at;
                for (std::size_t i = at > 0 ? at - 1 : 0; i < stack_.size(); ++i)
                    if (states_[stack_[i]] == State::started) states_[stack_[i]] = State::failed;
                states_[key] = State::failed;
                return;
            }
        for (auto k = waiting_.rbegin(); k != waiting_.rend(); ++k)
            if (states_[*k] == State::waiting) stack_.push_back(*k);
    }

    const std::vector<Sheet*>& sheets_;
    std::unordered_map<const Sheet*, std::size_t> index_;
    std::vector<int> widths_;                                   // the columns each sheet stores
    std::map<std::pair<int, std::string>, std::string> names_;  // (sheet or -1, name in capitals) -> text
    std::unordered_map<Key, State> states_;
    // Per sheet, per column: the rows of formulas without their value yet.
    std::vector<std::map<int, std::set<int>>> open_;
    std::vector<std::map<int, ColumnSums>> sums_;
    std::vector<Key> stack_;    // the work list
    std::vector<Key> waiting_;  // what the cell being tried waits for
};

}  // namespace

void evaluateinorder(const std::vector<Sheet*>& sheets, const std::vector<DefinedName>& names,
                     const std::vector<std::vector<std::pair<int, int>>>& cells,
                     const std::vector<std::vector<std::pair<int, int>>>& errors,
                     std::vector<std::vector<std::string>>& failed) {
    Evaluation evaluation(sheets, names);
    for (std::size_t k = 0; k < sheets.size() && k < cells.size(); ++k)
        for (const auto& [row, col] : cells[k]) evaluation.add(k, row, col);
    for (std::size_t k = 0; k < sheets.size() && k < cells.size(); ++k)
        for (const auto& [row, col] : cells[k]) evaluation.evaluate(k, row, col);
    // A cell without a value a spreadsheet would surely show is empty: an
    // error text would look like data.
    failed.assign(sheets.size(), {});
    for (std::size_t k = 0; k < sheets.size(); ++k) {
        std::vector<std::pair<int, int>> empty;
        if (k < cells.size())
            for (const auto& [row, col] : cells[k])
                if (evaluation.failed(k, row, col) || iserror(sheets[k]->cell(row, col))) empty.emplace_back(row, col);
        if (k < errors.size())
            for (const auto& [row, col] : errors[k])
                if (iserror(sheets[k]->cell(row, col))) empty.emplace_back(row, col);
        std::sort(empty.begin(), empty.end());
        empty.erase(std::unique(empty.begin(), empty.end()), empty.end());
        for (const auto& [row, col] : empty) {
            sheets[k]->at(row, col) = Cell{};
            failed[k].push_back(columnletters(col + 1) + std::to_string(row + 1));
        }
    }
}

}  // namespace kelvor::workbook
