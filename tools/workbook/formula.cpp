#include "tools/workbook/formula.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "tools/workbook/chart.h"
#include "tools/workbook/workbook.h"

namespace kelvor::workbook {

namespace {

bool isdigit(char c) { return c >= '0' && c <= '9'; }
bool isletter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Reads digits at `i`; false when there are none.
bool readnumber(const std::string& s, std::size_t& i, long& value) {
    std::size_t start = i;
    value = 0;
    while (i < s.size() && isdigit(s[i]) && i - start < 9) value = value * 10 + (s[i++] - '0');
    return i > start;
}

}  // namespace

std::string r1c1toa1(const std::string& formula) {
    std::string out;
    std::size_t i = 0;
    while (i < formula.size()) {
        char c = formula[i];
        if (c == '"') {   // a text literal is copied as it stands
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
            if (readnumber(formula, j, row) && j < formula.size() &&
                (formula[j] == 'C' || formula[j] == 'c')) {
                ++j;
                if (readnumber(formula, j, col) &&
                    (j >= formula.size() || !(isletter(formula[j]) || isdigit(formula[j])))) {
                    out += "$" + columnletters(static_cast<int>(col)) + "$" + std::to_string(row);
                    i = j;
                    continue;
                }
            }
        }
        if (isletter(c) && wordstart) {   // a name: raised when a function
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

struct Value {
    enum Kind { number, text, error, blank } kind = blank;
    double x = 0;
    std::string s;   // text, or the error's text
    static Value num(double v) {
        if (!std::isfinite(v)) return err("#NUM!");
        Value r;
        r.kind = number;
        r.x = v;
        return r;
    }
    static Value str(std::string t) {
        Value r;
        r.kind = text;
        r.s = std::move(t);
        return r;
    }
    static Value err(std::string t) {
        Value r;
        r.kind = error;
        r.s = std::move(t);
        return r;
    }
};

// An argument: one value, or the cells of a range.
struct Arg {
    bool isrange = false;
    Value value;
    std::vector<Value> cells;
};

// Called before a cell (row, column from 1) is read, so that a formula
// without a stored value can be evaluated first; false when that cell cannot
// be evaluated (a circular reference or a formula beyond the evaluator).
using CellResolver = std::function<bool(int row, int col)>;

class Evaluator {
public:
    Evaluator(const Sheet& sheet, const std::string& text, CellResolver resolver = {})
        : sheet_(sheet), s_(text), resolver_(std::move(resolver)) {}

    Value run() {
        pos_ = 0;
        if (pos_ < s_.size() && s_[pos_] == '=') ++pos_;
        Value v = scalar(comparison());
        skip();
        if (pos_ != s_.size()) return unsupported();
        return v;
    }
    // The formula holds what the evaluator does not know (a function, a
    // reference to another sheet, an operator) or refers to such a formula.
    bool beyond() const { return beyond_; }

private:
    const Sheet& sheet_;
    const std::string& s_;
    CellResolver resolver_;
    std::size_t pos_ = 0;
    bool beyond_ = false;

    Value unsupported() {
        beyond_ = true;
        return Value::err("#NAME?");
    }

    void skip() {
        while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
    }
    bool take(char c) {
        skip();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    Value cellvalue(int row, int col) {
        if (resolver_ && !resolver_(row, col)) return unsupported();
        const Cell* c = sheet_.cell(row - 1, col - 1);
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

    static Value scalar(const Arg& a) {
        if (!a.isrange) return a.value;
        if (a.cells.size() == 1) return a.cells[0];
        return Value::err("#VALUE!");
    }

    static Value tonumber(const Value& v) {
        switch (v.kind) {
        case Value::number: return v;
        case Value::blank: return Value::num(0);
        case Value::error: return v;
        case Value::text: {
            char* end = nullptr;
            double x = std::strtod(v.s.c_str(), &end);
            if (!v.s.empty() && end != nullptr && *end == '\0') return Value::num(x);
            return Value::err("#VALUE!");
        }
        }
        return v;
    }

    Arg comparison() {
        Arg left = additive();
        skip();
        static const char* const ops[] = {"<=", ">=", "<>", "<", ">", "="};
        for (const char* op : ops) {
            std::size_t n = std::char_traits<char>::length(op);
            if (s_.compare(pos_, n, op) == 0) {
                pos_ += n;
                Value a = scalar(left), b = scalar(additive());
                if (a.kind == Value::error) return single(a);
                if (b.kind == Value::error) return single(b);
                int cmp;
                if (a.kind == Value::text || b.kind == Value::text) {
                    if (a.kind != b.kind) cmp = a.kind == Value::text ? 1 : -1;
                    else cmp = a.s.compare(b.s);
                } else {
                    double x = tonumber(a).x, y = tonumber(b).x;
                    cmp = x < y ? -1 : (x > y ? 1 : 0);
                }
                std::string o = op;
                bool r = o == "<=" ? cmp <= 0 : o == ">=" ? cmp >= 0 : o == "<>" ? cmp != 0
                       : o == "<" ? cmp < 0 : o == ">" ? cmp > 0 : cmp == 0;
                return single(Value::num(r ? 1 : 0));
            }
        }
        return left;
    }

    static Arg single(Value v) {
        Arg a;
        a.value = std::move(v);
        return a;
    }

    static Value arith(const Value& a0, const Value& b0, char op) {
        Value a = tonumber(a0), b = tonumber(b0);
        if (a.kind == Value::error) return a;
        if (b.kind == Value::error) return b;
        switch (op) {
        case '+': return Value::num(a.x + b.x);
        case '-': return Value::num(a.x - b.x);
        case '*': return Value::num(a.x * b.x);
        case '/': return b.x == 0 ? Value::err("#DIV/0!") : Value::num(a.x / b.x);
        case '^':
            if (a.x == 0 && b.x < 0) return Value::err("#DIV/0!");
            return Value::num(std::pow(a.x, b.x));
        }
        return Value::err("#VALUE!");
    }

    Arg additive() {
        Arg left = term();
        for (;;) {
            skip();
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) {
                char op = s_[pos_++];
                Value b = scalar(term());
                left = single(arith(scalar(left), b, op));
            } else {
                return left;
            }
        }
    }

    Arg term() {
        Arg left = power();
        for (;;) {
            skip();
            if (pos_ < s_.size() && (s_[pos_] == '*' || s_[pos_] == '/')) {
                char op = s_[pos_++];
                Value b = scalar(power());
                left = single(arith(scalar(left), b, op));
            } else {
                return left;
            }
        }
    }

    Arg power() {
        Arg left = unary();
        while (take('^')) left = single(arith(scalar(left), scalar(unary()), '^'));
        return left;
    }

    Arg unary() {
        if (take('-')) return single(arith(Value::num(0), scalar(unary()), '-'));
        if (take('+')) return unary();
        return primary();
    }

    // A1 reference at pos_: optional $, letters, optional $, digits.
    bool cellref(int& row, int& col) {
        std::size_t p = pos_;
        if (p < s_.size() && s_[p] == '$') ++p;
        std::size_t ls = p;
        long c = 0;
        while (p < s_.size() && s_[p] >= 'A' && s_[p] <= 'Z' && p - ls < 3) c = c * 26 + (s_[p++] - 'A' + 1);
        if (p == ls) return false;
        if (p < s_.size() && s_[p] == '$') ++p;
        long r = 0;
        if (!readnumber(s_, p, r) || r < 1) return false;
        if (p < s_.size() && (isletter(s_[p]) || s_[p] == '(')) return false;
        pos_ = p;
        row = static_cast<int>(r);
        col = static_cast<int>(c);
        return true;
    }

    Arg primary() {
        skip();
        if (pos_ >= s_.size()) return single(Value::err("#VALUE!"));
        char c = s_[pos_];
        if (c == '(') {
            ++pos_;
            Arg a = comparison();
            if (!take(')')) return single(Value::err("#VALUE!"));
            return single(scalar(a));
        }
        if (c == '"') {
            std::size_t end = s_.find('"', pos_ + 1);
            if (end == std::string::npos) return single(Value::err("#VALUE!"));
            Value v = Value::str(s_.substr(pos_ + 1, end - pos_ - 1));
            pos_ = end + 1;
            return single(v);
        }
        if (isdigit(c) || c == '.') {
            char* end = nullptr;
            double x = std::strtod(s_.c_str() + pos_, &end);
            pos_ = static_cast<std::size_t>(end - s_.c_str());
            return single(Value::num(x));
        }
        int r1, c1;
        if (cellref(r1, c1)) {
            Arg a;
            if (pos_ < s_.size() && s_[pos_] == ':') {
                ++pos_;
                int r2, c2;
                if (!cellref(r2, c2)) return single(Value::err("#VALUE!"));
                a.isrange = true;
                for (int r = std::min(r1, r2); r <= std::max(r1, r2); ++r)
                    for (int k = std::min(c1, c2); k <= std::max(c1, c2); ++k)
                        a.cells.push_back(cellvalue(r, k));
                return a;
            }
            return single(cellvalue(r1, c1));
        }
        if (isletter(c)) {
            std::size_t start = pos_;
            while (pos_ < s_.size() && (isletter(s_[pos_]) || isdigit(s_[pos_]))) ++pos_;
            std::string name = s_.substr(start, pos_ - start);
            for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            if (!take('(')) return single(unsupported());
            std::vector<Arg> args;
            if (!take(')')) {
                do args.push_back(comparison());
                while (take(','));
                if (!take(')')) return single(Value::err("#VALUE!"));
            }
            return single(call(name, args));
        }
        return single(unsupported());
    }

    // The numbers of the arguments: from ranges numbers only, direct
    // arguments converted; the first error met is returned instead.
    static bool numbers(const std::vector<Arg>& args, std::vector<double>& out, Value& error) {
        for (const Arg& a : args) {
            if (a.isrange) {
                for (const Value& v : a.cells) {
                    if (v.kind == Value::error) { error = v; return false; }
                    if (v.kind == Value::number) out.push_back(v.x);
                }
            } else {
                Value v = tonumber(a.value);
                if (v.kind == Value::error) { error = v; return false; }
                out.push_back(v.x);
            }
        }
        return true;
    }

    static double mean(const std::vector<double>& x) {
        double s = 0;
        for (double v : x) s += v;
        return s / static_cast<double>(x.size());
    }
    static double squares(const std::vector<double>& x) {
        double m = mean(x), s = 0;
        for (double v : x) s += (v - m) * (v - m);
        return s;
    }

    Value call(const std::string& name, const std::vector<Arg>& args) {
        if (name == "IF") {
            if (args.size() < 2 || args.size() > 3) return Value::err("#VALUE!");
            Value c = tonumber(scalar(args[0]));
            if (c.kind == Value::error) return c;
            if (c.x != 0) return scalar(args[1]);
            return args.size() == 3 ? scalar(args[2]) : Value::num(0);
        }
        if (name == "CORREL") {
            if (args.size() != 2 || !args[0].isrange || !args[1].isrange ||
                args[0].cells.size() != args[1].cells.size())
                return Value::err("#N/A");
            std::vector<double> x, y;
            for (std::size_t i = 0; i < args[0].cells.size(); ++i) {
                const Value &a = args[0].cells[i], &b = args[1].cells[i];
                if (a.kind == Value::error) return a;
                if (b.kind == Value::error) return b;
                if (a.kind == Value::number && b.kind == Value::number) {
                    x.push_back(a.x);
                    y.push_back(b.x);
                }
            }
            if (x.empty()) return Value::err("#DIV/0!");
            double mx = mean(x), my = mean(y), sxy = 0, sxx = 0, syy = 0;
            for (std::size_t i = 0; i < x.size(); ++i) {
                sxy += (x[i] - mx) * (y[i] - my);
                sxx += (x[i] - mx) * (x[i] - mx);
                syy += (y[i] - my) * (y[i] - my);
            }
            if (sxx == 0 || syy == 0) return Value::err("#DIV/0!");
            return Value::num(sxy / std::sqrt(sxx * syy));
        }
        std::vector<double> x;
        Value error;
        if (name == "COUNT") {
            double n = 0;
            for (const Arg& a : args) {
                if (a.isrange) {
                    for (const Value& v : a.cells) n += v.kind == Value::number ? 1 : 0;
                } else {
                    n += tonumber(a.value).kind == Value::number ? 1 : 0;
                }
            }
            return Value::num(n);
        }
        if (!numbers(args, x, error)) return error;
        const double n = static_cast<double>(x.size());
        if (name == "SQRT") {
            if (x.size() != 1) return Value::err("#VALUE!");
            return x[0] < 0 ? Value::err("#NUM!") : Value::num(std::sqrt(x[0]));
        }
        if (name == "MIN" || name == "MAX") {
            if (x.empty()) return Value::num(0);
            double r = x[0];
            for (double v : x) r = name == "MIN" ? std::min(r, v) : std::max(r, v);
            return Value::num(r);
        }
        if (name == "SUM") {
            double s = 0;
            for (double v : x) s += v;
            return Value::num(s);
        }
        if (name == "SUMSQ") {
            double s = 0;
            for (double v : x) s += v * v;
            return Value::num(s);
        }
        if (name == "AVERAGE") return x.empty() ? Value::err("#DIV/0!") : Value::num(mean(x));
        if (name == "STDEVP") return x.empty() ? Value::err("#DIV/0!") : Value::num(std::sqrt(squares(x) / n));
        if (name == "STDEV") return x.size() < 2 ? Value::err("#DIV/0!") : Value::num(std::sqrt(squares(x) / (n - 1)));
        if (name == "VAR") return x.size() < 2 ? Value::err("#DIV/0!") : Value::num(squares(x) / (n - 1));
        return unsupported();
    }
};

}  // namespace

namespace {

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

}  // namespace

Cell evaluateformula(const Sheet& sheet, const std::string& a1formula) {
    Evaluator e(sheet, a1formula);
    return formulacell(a1formula, e.run());
}

void evaluateunstored(Sheet& sheet, const std::vector<std::pair<int, int>>& cells,
                      std::vector<std::string>* unevaluated) {
    enum class State { waiting, busy, done, failed };
    std::map<std::pair<int, int>, State> states;
    for (const auto& rc : cells) states[rc] = State::waiting;
    std::function<bool(int, int)> resolve = [&](int row, int col) {
        const auto found = states.find({row - 1, col - 1});
        if (found == states.end() || found->second == State::done) return true;
        if (found->second != State::waiting) return false;   // circular, or beyond the evaluator
        found->second = State::busy;
        Cell& cell = sheet.at(row - 1, col - 1);
        Evaluator e(sheet, cell.formula, resolve);
        const Value v = e.run();
        if (e.beyond()) {
            // An empty cell, as a spreadsheet that cannot compute it shows none.
            cell = Cell{};
            found->second = State::failed;
            return false;
        }
        Cell result = formulacell(cell.formula, v);
        result.numberformat = cell.numberformat;
        cell = std::move(result);
        found->second = State::done;
        return true;
    };
    for (const auto& [row, col] : cells)
        if (!resolve(row + 1, col + 1) && unevaluated != nullptr)
            unevaluated->push_back(columnletters(col + 1) + std::to_string(row + 1));
}

void putformula(Sheet& sheet, int row, int col, const std::string& formula) {
    Cell c = evaluateformula(sheet, r1c1toa1(formula));
    Cell& target = sheet.at(row - 1, col - 1);
    c.numberformat = target.numberformat;
    target = std::move(c);
}

}  // namespace kelvor::workbook
