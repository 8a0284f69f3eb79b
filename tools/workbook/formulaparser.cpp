// The evaluator's parser: operators by precedence, literals, function calls
// handed to their families, and the conversions between kinds of values.
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "common/scopedcount.h"
#include "tools/workbook/formula.h"
#include "tools/workbook/formulaeval.h"

namespace kelvor::workbook::formulaeval {

Value Evaluator::run() {
    pos_ = 0;
    if (pos_ < s_.size() && s_[pos_] == '=') ++pos_;
    Value v = scalar(comparison());
    skip();
    if (pos_ != s_.size()) return unsupported();
    return v;
}

Value Evaluator::unsupported() {
    beyond_ = true;
    return Value::err("#NAME?");
}

Arg Evaluator::unsupportedarg() { return single(unsupported()); }

void Evaluator::skip() {
    while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
}

bool Evaluator::take(char c) {
    skip();
    if (pos_ < s_.size() && s_[pos_] == c) {
        ++pos_;
        return true;
    }
    return false;
}

// One value where one is wanted: a range of one cell gives it; a wider
// range would take the spreadsheet's own rules (the cell in the
// formula's row, or an array), which are beyond the evaluator.
Value Evaluator::scalar(const Arg& a) {
    if (!a.isrange) return a.value;
    if (a.size() != 1) return unsupported();
    if (a.source == nullptr) return a.at(0);
    Arg cells = a;
    read(cells);
    return cells.at(0);
}

Arg Evaluator::single(Value v) {
    Arg a;
    a.value = std::move(v);
    return a;
}

// A text in arithmetic: a plain number is that number; a text of other
// digits (a date, "1,000", "50%") is beyond, one without digits #VALUE!.
Value Evaluator::tonumber(const Value& v) {
    switch (v.kind) {
        case Value::number: return v;
        case Value::blank: return Value::num(0);
        case Value::error: return v;
        case Value::text: {
            double x = 0;
            const char* end = v.s.data() + v.s.size();
            const auto r = std::from_chars(v.s.data(), end, x);
            if (!v.s.empty() && r.ec == std::errc() && r.ptr == end) return Value::num(x);
            if (v.s.find_first_of("0123456789") != std::string::npos) return unsupported();
            return Value::err("#VALUE!");
        }
    }
    return v;
}

// A value as text, as & and the text functions take it.
bool Evaluator::totext(const Value& v, std::string& out, Value& error) {
    switch (v.kind) {
        case Value::text: out = v.s; return true;
        case Value::blank: out.clear(); return true;
        case Value::error: error = v; return false;
        case Value::number:
            if (v.logical || !generaltext(v.x, out)) {
                error = unsupported();
                return false;
            }
            return true;
    }
    return false;
}

// A whole-number argument (a count of characters, of decimals, a
// column), truncated toward zero as spreadsheets take it.
bool Evaluator::wholearg(const Arg& a, double& n, Value& error) {
    const Value v = tonumber(scalar(a));
    if (v.kind == Value::error) {
        error = v;
        return false;
    }
    n = std::trunc(v.x);
    if (std::fabs(n) > 1e6) {
        error = unsupported();
        return false;
    }
    return true;
}

// Compares as a spreadsheet does: texts after numbers, letter case
// ignored, nearly equal numbers equal. False when beyond the evaluator.
bool Evaluator::compare(Value a, Value b, int& cmp) {
    if (a.kind == Value::blank) a = b.kind == Value::text ? Value::str("") : Value::num(0);
    if (b.kind == Value::blank) b = a.kind == Value::text ? Value::str("") : Value::num(0);
    if (a.logical != b.logical) return false;  // TRUE against a number: the spreadsheets differ
    if (a.kind == Value::text && b.kind == Value::text) {
        const int equal = textequal(a.s, b.s);
        if (equal == 1) {
            cmp = 0;
            return true;
        }
        if (textorder(a.s, b.s, cmp)) return true;
        if (equal == 0) {
            cmp = 2;  // unequal, order unknown
            return true;
        }
        return false;
    }
    if (a.kind == Value::text || b.kind == Value::text) {
        cmp = a.kind == Value::text ? 1 : -1;
        return true;
    }
    cmp = nearlyequal(a.x, b.x) ? 0 : a.x < b.x ? -1 : 1;
    return true;
}

Value Evaluator::compareop(const Value& a, const Value& b, const std::string& o) {
    if (a.kind == Value::error) return a;
    if (b.kind == Value::error) return b;
    int cmp = 0;
    if (!compare(a, b, cmp)) return unsupported();
    if (cmp == 2 && o != "=" && o != "<>") return unsupported();
    const bool r = o == "<="   ? cmp <= 0
                   : o == ">=" ? cmp >= 0
                   : o == "<>" ? cmp != 0
                   : o == "<"  ? cmp < 0
                   : o == ">"  ? cmp > 0
                               : cmp == 0;
    return Value::boolean(r);
}

// Every nesting passes here (parentheses, arguments, a formula referred to).
Arg Evaluator::comparison() {
    const ScopedCount<int> deeper(depth_);  // one level deeper for its life
    if (depth_ > kDeepest) return unsupportedarg();
    Arg left = concatenation();
    skip();
    static const char* const ops[] = {"<=", ">=", "<>", "<", ">", "="};
    for (const char* op : ops) {
        std::size_t n = std::char_traits<char>::length(op);
        if (s_.compare(pos_, n, op) == 0) {
            pos_ += n;
            const Value a = scalar(left);
            const Value b = scalar(concatenation());
            return single(compareop(a, b, op));
        }
    }
    return left;
}

Arg Evaluator::concatenation() {
    Arg left = additive();
    while (take('&')) {
        const Value a = scalar(left);
        const Value b = scalar(additive());
        std::string x, y;
        Value error;
        if (!totext(a, x, error) || !totext(b, y, error))
            left = single(error);
        else
            left = single(Value::str(x + y));
    }
    return left;
}

Value Evaluator::arith(const Value& a0, const Value& b0, char op) {
    Value a = tonumber(a0), b = tonumber(b0);
    if (a.kind == Value::error) return a;
    if (b.kind == Value::error) return b;
    switch (op) {
        case '+':
        case '-': {
            const double r = op == '+' ? a.x + b.x : a.x - b.x;
            // What is left of nearly equal numbers: one spreadsheet shows 0, another the remainder.
            if (certain_ && r != 0 && std::fabs(r) < std::max(std::fabs(a.x), std::fabs(b.x)) * kCancellation)
                return unsupported();
            return Value::num(r);
        }
        case '*': return Value::num(a.x * b.x);
        case '/': return b.x == 0 ? Value::err("#DIV/0!") : Value::num(a.x / b.x);
        case '^':
            if (a.x == 0 && b.x < 0) return Value::err("#DIV/0!");
            if (a.x < 0 && b.x != std::floor(b.x)) return Value::err("#NUM!");
            return Value::num(std::pow(a.x, b.x));
    }
    return Value::err("#VALUE!");
}

Arg Evaluator::additive() {
    Arg left = term();
    for (;;) {
        skip();
        if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) {
            char op = s_[pos_++];
            const Value a = scalar(left);
            const Value b = scalar(term());
            left = single(arith(a, b, op));
        } else {
            return left;
        }
    }
}

Arg Evaluator::term() {
    Arg left = power();
    for (;;) {
        skip();
        if (pos_ < s_.size() && (s_[pos_] == '*' || s_[pos_] == '/')) {
            char op = s_[pos_++];
            const Value a = scalar(left);
            const Value b = scalar(power());
            left = single(arith(a, b, op));
        } else {
            return left;
        }
    }
}

Arg Evaluator::power() {
    Arg left = unary();
    while (take('^')) {
        const Value a = scalar(left);
        const Value b = scalar(unary());
        left = single(arith(a, b, '^'));
    }
    return left;
}

Arg Evaluator::unary() {
    const bool minus = take('-');
    if (!minus && !take('+')) return primary();
    const ScopedCount<int> deeper(depth_);  // one level deeper for its life
    if (depth_ > kDeepest) return unsupportedarg();
    if (!minus) return unary();
    const Value v = scalar(unary());
    return single(arith(Value::num(0), v, '-'));
}

Arg Evaluator::primary() {
    skip();
    if (pos_ >= s_.size()) return unsupportedarg();
    char c = s_[pos_];
    if (c == '(') {
        ++pos_;
        Arg a = comparison();
        if (!take(')')) return unsupportedarg();
        return single(scalar(a));
    }
    if (c == '"') {
        std::string text;
        std::size_t p = pos_;
        if (!quoted(p, text)) return unsupportedarg();
        pos_ = p;
        return single(Value::str(text));
    }
    if (isdigit(c))  // whole rows, "40:41"
        if (std::optional<Arg> a = reference()) return std::move(*a);
    if (isdigit(c) || c == '.') {
        std::size_t end = pos_;
        while (end < s_.size() && (isdigit(s_[end]) || s_[end] == '.')) ++end;
        if (end < s_.size() && (s_[end] == 'E' || s_[end] == 'e')) {
            std::size_t k = end + 1;
            if (k < s_.size() && (s_[k] == '+' || s_[k] == '-')) ++k;
            if (k < s_.size() && isdigit(s_[k])) {
                end = k;
                while (end < s_.size() && isdigit(s_[end])) ++end;
            }
        }
        double x = 0;
        const auto r = std::from_chars(s_.data() + pos_, s_.data() + end, x);
        if (r.ec != std::errc() || r.ptr != s_.data() + end) return unsupportedarg();
        pos_ = end;
        return single(Value::num(x));
    }
    if (c == '$' || c == '\'' || isletter(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80)
        if (std::optional<Arg> a = reference()) return std::move(*a);
    return function();
}

Arg Evaluator::function() {
    skip();
    const std::size_t start = pos_;
    while (pos_ < s_.size() && (isletter(s_[pos_]) || isdigit(s_[pos_]) || s_[pos_] == '_' || s_[pos_] == '.')) ++pos_;
    if (pos_ == start) return unsupportedarg();
    std::string name = s_.substr(start, pos_ - start);
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (!take('(')) {
        if (name == "TRUE" || name == "FALSE") return single(Value::boolean(name == "TRUE"));
        return definedname(s_.substr(start, pos_ - start));
    }
    std::vector<Arg> args;
    if (!take(')')) {
        do args.push_back(comparison());
        while (take(','));
        if (!take(')')) return unsupportedarg();
    }
    if (waiting_) return single(Value{});
    if (name == "SUM")
        if (const std::optional<Value> sum = runningsum(args)) return single(*sum);
    for (Arg& a : args) read(a);
    return single(call(name, args));
}

// A defined name: what it names (a cell, a range, a constant or a formula
// of absolute references), read as if it stood in the formula.
Arg Evaluator::definedname(const std::string& name) {
    const std::string* text = dependencies_ != nullptr ? dependencies_->name(sheet_, name) : nullptr;
    // A relative reference in a name moves with the cell that reads it,
    // which the evaluator does not follow.
    if (text == nullptr || movedformula(*text, 1, 1) != *text) return unsupportedarg();
    const ScopedCount<int> deeper(depth_);  // one level deeper for its life
    if (depth_ > kDeepest) return unsupportedarg();
    Evaluator named(sheet_, *text, depth_, certain_, dependencies_);
    named.skip();
    Arg a = named.comparison();
    named.skip();
    waiting_ = waiting_ || named.waiting_;
    if (named.beyond_ || named.pos_ != text->size()) return unsupportedarg();
    return a;
}

bool Evaluator::arity(const std::vector<Arg>& args, std::size_t least, std::size_t most) {
    return args.size() >= least && args.size() <= most;
}

bool Evaluator::among(const std::string& name, std::initializer_list<const char*> names) {
    return std::find_if(names.begin(), names.end(), [&](const char* k) { return name == k; }) != names.end();
}

// The function by name, handed to its family; the last family finds a
// name none of them knows beyond.
Value Evaluator::call(const std::string& name, const std::vector<Arg>& args) {
    if (among(name, {"IF", "IFERROR", "AND", "OR", "NOT", "TRUE", "FALSE"})) return logiccall(name, args);
    if (among(name, {"PI", "ROUND", "ROUNDUP", "ROUNDDOWN", "MOD"})) return arithmeticcall(name, args);
    if (among(name, {"SIGN", "TRUNC", "POWER"})) return signcall(name, args);
    if (among(name, {"CONCATENATE", "LEN", "LEFT", "RIGHT", "MID"})) return textcall(name, args);
    if (name == "SUMPRODUCT") return sumproduct(args);
    if (name == "COUNTIF" || name == "SUMIF") return conditionalsum(name, args);
    if (name == "VLOOKUP") return lookup(args);
    if (name == "CORREL") return correlation(args);
    if (name == "COUNT") return countnumbers(args);
    return numberlistcall(name, args);
}

}  // namespace kelvor::workbook::formulaeval
