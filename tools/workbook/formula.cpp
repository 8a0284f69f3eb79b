#include "tools/workbook/formula.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/numbertext.h"
#include "common/scopedcount.h"
#include "common/utf8text.h"
#include "tools/workbook/chart.h"
#include "tools/workbook/readworkbook.h"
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

struct Value {
    enum Kind { number, text, error, blank } kind = blank;
    double x = 0;
    bool logical = false;  // TRUE or FALSE, held as 1 or 0
    std::string s;         // text, or the error's text
    static Value num(double v) {
        if (!std::isfinite(v)) return err("#NUM!");
        Value r;
        r.kind = number;
        r.x = v == 0 ? 0 : v;  // no -0
        return r;
    }
    static Value boolean(bool b) {
        Value r = num(b ? 1 : 0);
        r.logical = true;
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

// An argument: one value, or a range. A range holds only the cells the
// sheet stores, each with its place in the range counted row by row; every
// other place is blank, so a whole column costs what its column holds.
struct Arg {
    bool isrange = false;
    Value value;
    std::vector<std::pair<long long, Value>> cells;  // ascending places
    long long height = 1;                            // the range's rows
    int width = 1;                                   // the range's columns

    long long size() const { return isrange ? height * width : 1; }
    // The value at a place of the range (the value itself for one value).
    Value at(long long place) const {
        if (!isrange) return value;
        const auto found = std::lower_bound(cells.begin(), cells.end(), place,
                                            [](const auto& cell, long long p) { return cell.first < p; });
        return found != cells.end() && found->first == place ? found->second : Value{};
    }
};

// The places where any of the arguments holds a stored cell, ascending; the
// first place alone for single values.
std::vector<long long> storedplaces(const std::vector<const Arg*>& args) {
    std::vector<long long> places;
    for (const Arg* a : args) {
        if (!a->isrange) places.push_back(0);
        for (const auto& cell : a->cells) places.push_back(cell.first);
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

// How deep a formula may nest (parentheses, function arguments, signs) and
// a chain of formulas referring to formulas may reach, counted together: a
// fixed bound on the evaluator's recursion, far inside the stack, which no
// input can raise. Deeper formulas are beyond the evaluator.
constexpr int kDeepest = 200;

// Called before a cell (row, column from 1) of a sheet is read, so that a
// formula without a stored value can be evaluated first; false when that
// cell cannot be evaluated (a circular reference or a formula beyond the
// evaluator).
using CellResolver = std::function<bool(const Sheet& sheet, int row, int col)>;
// The sheet of that name, or nullptr.
using SheetFinder = std::function<const Sheet*(const std::string& name)>;

// Two spreadsheets agree on a difference of nearly equal numbers only to
// about this relative size: below it one shows 0 and another the remainder.
constexpr double kCancellation = 1.0 / (1LL << 44);

bool nearlyequal(double a, double b) {
    if (a == b) return true;
    return std::fabs(a - b) <= std::max(std::fabs(a), std::fabs(b)) * (1.0 / (1LL << 48));
}

// The characters of a UTF-8 text, as code points; false for a text that is
// not well-formed or holds a character beyond U+FFFF (which spreadsheets
// count as two).
bool codepoints(const std::string& text, std::vector<std::pair<std::size_t, unsigned>>& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.emplace_back(i, c);
            ++i;
            continue;
        }
        const std::size_t n = utf8sequence(text, i);
        if (n < 2 || n > 3) return false;
        unsigned code = c & (n == 2 ? 0x1Fu : 0x0Fu);
        for (std::size_t k = 1; k < n; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        out.emplace_back(i, code);
        i += n;
    }
    return true;
}

unsigned foldascii(unsigned c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// Texts compared as a spreadsheet does, letter case ignored: 1 equal, 0 not,
// -1 when only a case rule beyond ASCII could tell.
int textequal(const std::string& a, const std::string& b) {
    if (a == b) return 1;
    std::vector<std::pair<std::size_t, unsigned>> x, y;
    if (!codepoints(a, x) || !codepoints(b, y)) return -1;
    if (x.size() != y.size()) return 0;
    bool unsure = false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const unsigned p = x[i].second, q = y[i].second;
        if (p < 128 && q < 128) {
            if (foldascii(p) != foldascii(q)) return 0;
        } else if (p != q) {
            unsure = true;
        }
    }
    return unsure ? -1 : 1;
}

// The order of two texts of letters, digits and blanks, case ignored; false
// for other texts, whose order depends on the spreadsheet's collation.
bool textorder(const std::string& a, const std::string& b, int& cmp) {
    auto plain = [](const std::string& t) {
        for (char c : t)
            if (!(isletter(c) || isdigit(c) || c == ' ')) return false;
        return true;
    };
    if (!plain(a) || !plain(b)) return false;
    std::string x = a, y = b;
    for (char& c : x) c = static_cast<char>(foldascii(static_cast<unsigned char>(c)));
    for (char& c : y) c = static_cast<char>(foldascii(static_cast<unsigned char>(c)));
    cmp = x < y ? -1 : x > y ? 1 : 0;
    return true;
}

// A number as a spreadsheet writes it into a text (General, as in "a" & 1.5):
// false where that text is not certain (an exponent, more than 15 digits).
bool generaltext(double x, std::string& out) {
    if (x == 0) {
        out = "0";
        return true;
    }
    const double a = std::fabs(x);
    if (a >= 1e15 || a < 1e-4) return false;
    out = shortestfixed(x);
    std::string digits;
    for (char c : out)
        if (isdigit(c)) digits += c;
    const std::size_t first = digits.find_first_not_of('0');
    return first != std::string::npos && digits.size() - first <= 15;
}

// x rounded at 10^-digits, on its decimal form of 15 significant digits as
// spreadsheets round: mode 0 halves away from zero, 1 away from zero, -1
// toward zero.
double decimalround(double x, int digits, int mode) {
    if (x == 0) return 0;
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, std::fabs(x), std::chars_format::scientific, 14);
    const std::string t(text, r.ptr);
    const std::size_t e = t.find('e');
    const std::string mantissa = t.substr(0, 1) + t.substr(2, e - 2);  // 15 digits
    const int exponent = std::atoi(t.c_str() + e + 1);
    const int kept = exponent + 1 + digits;
    if (kept >= 15) return x;
    long long m = 0;
    bool up = false;
    if (kept < 0) {
        up = mode == 1;
    } else {
        for (int k = 0; k < kept; ++k) m = m * 10 + (mantissa[static_cast<std::size_t>(k)] - '0');
        const std::string rest = mantissa.substr(static_cast<std::size_t>(kept));
        up = mode == 0 ? rest[0] >= '5' : mode == 1 && rest.find_first_not_of('0') != std::string::npos;
    }
    if (up) ++m;
    const std::string rounded = std::to_string(m) + "e" + std::to_string(-digits);
    double v = 0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), v);
    return x < 0 ? -v : v;
}

class Evaluator {
public:
    // `certain`: a value on which spreadsheets may differ (what is left of
    // nearly equal numbers) counts as beyond the evaluator, as a value read
    // as data must be the one a spreadsheet shows; a formula the suite
    // writes itself keeps its plain result.
    // `depth` counts the nesting of this formula and of the formulas that
    // are evaluated for it, shared along a chain of references.
    Evaluator(const Sheet& sheet, const std::string& text, int& depth, bool certain = false, CellResolver resolver = {},
              SheetFinder sheets = {})
        : sheet_(sheet),
          s_(text),
          depth_(depth),
          certain_(certain),
          resolver_(std::move(resolver)),
          sheets_(std::move(sheets)) {}

    Value run() {
        pos_ = 0;
        if (pos_ < s_.size() && s_[pos_] == '=') ++pos_;
        Value v = scalar(comparison());
        skip();
        if (pos_ != s_.size()) return unsupported();
        return v;
    }
    // The formula holds what the evaluator does not know (a function, a
    // name, an operator, a form whose result spreadsheets do not agree on)
    // or refers to such a formula.
    bool beyond() const { return beyond_; }

private:
    const Sheet& sheet_;
    const std::string& s_;
    int& depth_;
    bool certain_ = false;
    CellResolver resolver_;
    SheetFinder sheets_;
    std::size_t pos_ = 0;
    bool beyond_ = false;

    Value unsupported() {
        beyond_ = true;
        return Value::err("#NAME?");
    }
    Arg unsupportedarg() { return single(unsupported()); }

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

    Value cellvalue(const Sheet& sheet, int row, int col) {
        if (resolver_ && !resolver_(sheet, row, col)) return unsupported();
        const Cell* c = sheet.cell(row - 1, col - 1);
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

    // One value where one is wanted: a range of one cell gives it; a wider
    // range would take the spreadsheet's own rules (the cell in the
    // formula's row, or an array), which are beyond the evaluator.
    Value scalar(const Arg& a) {
        if (!a.isrange) return a.value;
        if (a.size() == 1) return a.at(0);
        return unsupported();
    }

    static Arg single(Value v) {
        Arg a;
        a.value = std::move(v);
        return a;
    }

    // A text in arithmetic: a plain number is that number; a text of other
    // digits (a date, "1,000", "50%") is beyond, one without digits #VALUE!.
    Value tonumber(const Value& v) {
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
    bool totext(const Value& v, std::string& out, Value& error) {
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

    // Compares as a spreadsheet does: texts after numbers, letter case
    // ignored, nearly equal numbers equal. False when beyond the evaluator.
    bool compare(Value a, Value b, int& cmp) {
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

    Value compareop(const Value& a, const Value& b, const std::string& o) {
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
    Arg comparison() {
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

    Arg concatenation() {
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

    Value arith(const Value& a0, const Value& b0, char op) {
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

    Arg additive() {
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

    Arg term() {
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

    Arg power() {
        Arg left = unary();
        while (take('^')) {
            const Value a = scalar(left);
            const Value b = scalar(unary());
            left = single(arith(a, b, '^'));
        }
        return left;
    }

    Arg unary() {
        const bool minus = take('-');
        if (!minus && !take('+')) return primary();
        const ScopedCount<int> deeper(depth_);  // one level deeper for its life
        if (depth_ > kDeepest) return unsupportedarg();
        if (!minus) return unary();
        const Value v = scalar(unary());
        return single(arith(Value::num(0), v, '-'));
    }

    // Column letters at p, an optional $ before them: false for none or
    // for a column beyond the sheet's last.
    bool columnat(std::size_t& p, long& col) const {
        if (p < s_.size() && s_[p] == '$') ++p;
        const std::size_t start = p;
        col = 0;
        while (p < s_.size() && s_[p] >= 'A' && s_[p] <= 'Z' && p - start < 3) col = col * 26 + (s_[p++] - 'A' + 1);
        return p > start && col <= maxcolumns;
    }
    // Whether a reference ends at p (no name goes on there).
    bool refend(std::size_t p) const {
        return p >= s_.size() || !(isletter(s_[p]) || isdigit(s_[p]) || s_[p] == '(' || s_[p] == '_' || s_[p] == '.');
    }

    // A1 reference at pos_: optional $, letters, optional $, digits.
    bool cellref(int& row, int& col) {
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
    bool columnsref(int& first, int& last) {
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

    // The range between two corners (rows and columns from 1): only the
    // cells the sheet stores are visited, blank ones left out.
    Arg rangearg(const Sheet& sheet, int r1, int c1, int r2, int c2) {
        Arg a;
        a.isrange = true;
        const int top = std::min(r1, r2), left = std::min(c1, c2);
        const int bottom = std::max(r1, r2), right = std::max(c1, c2);
        a.height = bottom - top + 1;
        a.width = right - left + 1;
        const int lastrow =
            static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(bottom), sheet.rows.size()));
        for (int r = top; r <= lastrow; ++r) {
            const std::size_t stored = sheet.rows[static_cast<std::size_t>(r - 1)].size();
            const int lastcolumn = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(right), stored));
            for (int k = left; k <= lastcolumn; ++k) {
                Value v = cellvalue(sheet, r, k);
                if (v.kind != Value::blank)
                    a.cells.emplace_back(static_cast<long long>(r - top) * a.width + (k - left), std::move(v));
            }
        }
        return a;
    }

    // The text between the quote at p and its closing quote, a doubled
    // quote standing for one ("say ""hi""", 'O''Hara'); p ends after it.
    bool quoted(std::size_t& p, std::string& text) const {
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
    bool sheetprefix(std::string& name) {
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
    std::optional<Arg> reference() {
        const std::size_t start = pos_;
        const Sheet* sheet = &sheet_;
        std::string name;
        if (sheetprefix(name)) {
            sheet = sheets_ ? sheets_(name) : nullptr;
            if (sheet == nullptr) return unsupportedarg();  // an unknown sheet, or another workbook
        }
        int r1, c1;
        if (int last = 0; columnsref(c1, last)) return rangearg(*sheet, 1, c1, maxrows, last);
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

    Arg primary() {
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

    Arg function() {
        skip();
        const std::size_t start = pos_;
        while (pos_ < s_.size() && (isletter(s_[pos_]) || isdigit(s_[pos_]) || s_[pos_] == '_' || s_[pos_] == '.'))
            ++pos_;
        if (pos_ == start) return unsupportedarg();
        std::string name = s_.substr(start, pos_ - start);
        for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (!take('(')) {
            if (name == "TRUE" || name == "FALSE") return single(Value::boolean(name == "TRUE"));
            return unsupportedarg();  // a defined name
        }
        std::vector<Arg> args;
        if (!take(')')) {
            do args.push_back(comparison());
            while (take(','));
            if (!take(')')) return unsupportedarg();
        }
        return single(call(name, args));
    }
    // The numbers of the arguments: from ranges numbers only, direct
    // arguments converted; the first error met is returned instead.
    bool numbers(const std::vector<Arg>& args, std::vector<double>& out, Value& error) {
        for (const Arg& a : args) {
            if (a.isrange) {
                for (const auto& [place, v] : a.cells) {
                    if (v.kind == Value::error) {
                        error = v;
                        return false;
                    }
                    if (v.kind == Value::number) out.push_back(v.x);
                }
            } else {
                Value v = tonumber(a.value);
                if (v.kind == Value::error) {
                    error = v;
                    return false;
                }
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

    // A whole-number argument (a count of characters, of decimals, a
    // column), truncated toward zero as spreadsheets take it.
    bool wholearg(const Arg& a, double& n, Value& error) {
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

    // A criterion of COUNTIF and SUMIF: an operator and a number or a text.
    struct Criterion {
        std::string op = "=";
        bool numeric = false;
        double x = 0;
        std::string text;
    };

    bool criterion(const Arg& a, Criterion& c, Value& error) {
        const Value v = scalar(a);
        if (v.kind == Value::error) {
            error = v;
            return false;
        }
        if (v.kind == Value::number && !v.logical) {
            c.numeric = true;
            c.x = v.x;
            return true;
        }
        if (v.kind != Value::text) return false;
        std::string t = v.s;
        for (const char* op : {"<=", ">=", "<>", "<", ">", "="})
            if (t.rfind(op, 0) == 0) {
                c.op = op;
                t.erase(0, c.op.size());
                break;
            }
        // Wildcards, empty texts and TRUE/FALSE follow rules of their own.
        if (t.empty() || t.find_first_of("*?~") != std::string::npos || textequal(t, "TRUE") != 0 ||
            textequal(t, "FALSE") != 0)
            return false;
        double x = 0;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), x);
        if (r.ec == std::errc() && r.ptr == t.data() + t.size()) {
            c.numeric = true;
            c.x = x;
            return true;
        }
        if (t.find_first_of("0123456789") != std::string::npos) return false;  // a date, "1,5", ...
        if (c.op != "=" && c.op != "<>") return false;
        c.text = t;
        return true;
    }

    // Whether a cell meets the criterion: 1 yes, 0 no, -1 beyond the evaluator.
    int meets(const Value& v, const Criterion& c) {
        const bool notequal = c.op == "<>";
        if (v.kind == Value::error) return -1;
        if (c.numeric) {
            if (v.kind == Value::number) {
                if (v.logical) return -1;
                const int cmp = nearlyequal(v.x, c.x) ? 0 : v.x < c.x ? -1 : 1;
                const std::string& o = c.op;
                return (o == "<="   ? cmp <= 0
                        : o == ">=" ? cmp >= 0
                        : o == "<>" ? cmp != 0
                        : o == "<"  ? cmp < 0
                        : o == ">"  ? cmp > 0
                                    : cmp == 0)
                           ? 1
                           : 0;
            }
            if (v.kind == Value::text && v.s.find_first_of("0123456789") != std::string::npos) return -1;
            return notequal ? 1 : 0;
        }
        if (v.kind != Value::text) return notequal ? 1 : 0;
        const int equal = textequal(v.s, c.text);
        if (equal < 0) return -1;
        return (equal == 1) != notequal ? 1 : 0;
    }

    // The characters of a text argument, or an error.
    bool textchars(const Arg& a, std::string& text, std::vector<std::pair<std::size_t, unsigned>>& chars,
                   Value& error) {
        if (!totext(scalar(a), text, error)) return false;
        if (!codepoints(text, chars)) {
            error = unsupported();
            return false;
        }
        return true;
    }

    static std::string characters(const std::string& text, const std::vector<std::pair<std::size_t, unsigned>>& chars,
                                  std::size_t from, std::size_t count) {
        if (from >= chars.size() || count == 0) return {};
        const std::size_t begin = chars[from].first;
        const std::size_t end = from + count >= chars.size() ? text.size() : chars[from + count].first;
        return text.substr(begin, end - begin);
    }

    Value textfunction(const std::string& name, const std::vector<Arg>& args) {
        std::string text;
        std::vector<std::pair<std::size_t, unsigned>> chars;
        Value error;
        if (!textchars(args[0], text, chars, error)) return error;
        if (name == "LEN") return Value::num(static_cast<double>(chars.size()));
        double n = 1, start = 1;
        if (name == "MID") {
            if (!wholearg(args[1], start, error) || !wholearg(args[2], n, error)) return error;
            if (start < 1 || n < 0) return Value::err("#VALUE!");
            return Value::str(
                characters(text, chars, static_cast<std::size_t>(start - 1), static_cast<std::size_t>(n)));
        }
        if (args.size() == 2 && !wholearg(args[1], n, error)) return error;
        if (n < 0) return Value::err("#VALUE!");
        const std::size_t count = std::min(chars.size(), static_cast<std::size_t>(n));
        return Value::str(characters(text, chars, name == "LEFT" ? 0 : chars.size() - count, count));
    }

    // A condition of IF and NOT: a number or TRUE/FALSE; a text is beyond.
    Value condition(const Arg& a) {
        const Value v = scalar(a);
        if (v.kind == Value::text) return unsupported();
        return tonumber(v);
    }

    // SUMPRODUCT of ranges of one shape; what is not a number counts 0.
    Value sumproduct(const std::vector<Arg>& args) {
        if (args.empty()) return unsupported();
        std::vector<const Arg*> all;
        for (const Arg& a : args) {
            if (a.size() != args[0].size() || a.width != args[0].width) return Value::err("#VALUE!");
            all.push_back(&a);
        }
        // A place where every argument is blank adds nothing.
        double sum = 0;
        for (long long place : storedplaces(all)) {
            double product = 1;
            for (const Arg& a : args) {
                const Value v = a.at(place);
                if (v.kind == Value::error) return v;
                product *= v.kind == Value::number && !v.logical ? v.x : 0;
            }
            sum += product;
        }
        return Value::num(sum);
    }

    // COUNTIF(range, criterion) and SUMIF(range, criterion[, sum range]).
    Value conditionalsum(const std::string& name, const std::vector<Arg>& args) {
        const std::size_t n = args.size();
        if (n < 2 || n > (name == "COUNTIF" ? 2u : 3u)) return unsupported();
        const Arg& range = args[0];
        const Arg& sums = n == 3 ? args[2] : args[0];
        if (!range.isrange || !sums.isrange || sums.size() != range.size() || sums.width != range.width)
            return unsupported();
        Criterion c;
        Value error;
        if (!criterion(args[1], c, error)) return error.kind == Value::error ? error : unsupported();
        const std::vector<long long> places = storedplaces({&range, &sums});
        // The places where both are blank, counted at once when a blank meets the criterion.
        double total = name == "COUNTIF" && meets(Value{}, c) == 1
                           ? static_cast<double>(range.size()) - static_cast<double>(places.size())
                           : 0;
        for (long long place : places) {
            const int m = meets(range.at(place), c);
            if (m < 0) return unsupported();
            if (m == 0) continue;
            if (name == "COUNTIF") {
                total += 1;
            } else {
                const Value v = sums.at(place);
                if (v.kind == Value::error) return v;
                if (v.kind == Value::number) total += v.x;
            }
        }
        return Value::num(total);
    }

    // VLOOKUP(key, table, column, FALSE): exact match only.
    Value lookup(const std::vector<Arg>& args) {
        if (args.size() != 4 || !args[1].isrange) return unsupported();
        const Value exact = scalar(args[3]);
        if (exact.kind != Value::number || exact.x != 0) return unsupported();
        const Value key = scalar(args[0]);
        if (key.kind == Value::error) return key;
        if (key.kind == Value::blank || key.logical) return unsupported();
        if (key.kind == Value::text && key.s.find_first_of("*?~") != std::string::npos) return unsupported();
        double column = 0;
        Value error;
        if (!wholearg(args[2], column, error)) return error;
        const Arg& table = args[1];
        if (column < 1) return Value::err("#VALUE!");
        if (column > table.width) return Value::err("#REF!");
        // A row whose first cell is blank is never the one looked for.
        for (const auto& [place, first] : table.cells) {
            if (place % table.width != 0) continue;
            bool found = false;
            if (key.kind == Value::number && first.kind == Value::number && !first.logical) {
                found = nearlyequal(key.x, first.x);
            } else if (key.kind == Value::text && first.kind == Value::text) {
                const int equal = textequal(key.s, first.s);
                if (equal < 0) return unsupported();
                found = equal == 1;
            }
            if (!found) continue;
            const Value v = table.at(place + static_cast<long long>(column) - 1);
            return v.kind == Value::blank ? Value::num(0) : v;
        }
        return Value::err("#N/A");
    }

    static bool arity(const std::vector<Arg>& args, std::size_t least, std::size_t most) {
        return args.size() >= least && args.size() <= most;
    }
    static bool among(const std::string& name, std::initializer_list<const char*> names) {
        return std::find_if(names.begin(), names.end(), [&](const char* k) { return name == k; }) != names.end();
    }

    // IF, IFERROR, AND, OR, NOT, TRUE and FALSE.
    Value logiccall(const std::string& name, const std::vector<Arg>& args) {
        const std::size_t n = args.size();
        if (name == "IF") {
            if (!arity(args, 2, 3)) return unsupported();
            const Value c = condition(args[0]);
            if (c.kind == Value::error) return c;
            if (c.x != 0) return scalar(args[1]);
            return n == 3 ? scalar(args[2]) : Value::boolean(false);
        }
        if (name == "IFERROR") {
            if (!arity(args, 2, 2)) return unsupported();
            const Value v = scalar(args[0]);
            return v.kind == Value::error ? scalar(args[1]) : v;
        }
        if (name == "AND" || name == "OR") {
            if (n == 0) return unsupported();
            bool any = false, all = true, seen = false;
            for (const Arg& a : args) {
                std::vector<Value> values;
                if (a.isrange)
                    for (const auto& cell : a.cells) values.push_back(cell.second);
                else
                    values.push_back(a.value);
                for (const Value& v : values) {
                    if (v.kind == Value::error) return v;
                    if (v.kind == Value::text) {
                        if (!a.isrange) return unsupported();
                        continue;
                    }
                    if (v.kind != Value::number) continue;
                    seen = true;
                    any = any || v.x != 0;
                    all = all && v.x != 0;
                }
            }
            if (!seen) return Value::err("#VALUE!");
            return Value::boolean(name == "AND" ? all : any);
        }
        if (name == "NOT") {
            if (!arity(args, 1, 1)) return unsupported();
            const Value v = condition(args[0]);
            if (v.kind == Value::error) return v;
            return Value::boolean(v.x == 0);
        }
        return n == 0 ? Value::boolean(name == "TRUE") : unsupported();  // TRUE or FALSE
    }

    // PI, ROUND, ROUNDUP, ROUNDDOWN and MOD.
    Value arithmeticcall(const std::string& name, const std::vector<Arg>& args) {
        if (name == "PI") return args.empty() ? Value::num(3.14159265358979323846) : unsupported();
        if (name == "ROUND" || name == "ROUNDUP" || name == "ROUNDDOWN") {
            if (!arity(args, 2, 2)) return unsupported();
            const Value x = tonumber(scalar(args[0]));
            if (x.kind == Value::error) return x;
            double digits = 0;
            Value error;
            if (!wholearg(args[1], digits, error)) return error;
            if (std::fabs(digits) > 300) return unsupported();
            const int mode = name == "ROUND" ? 0 : name == "ROUNDUP" ? 1 : -1;
            return Value::num(decimalround(x.x, static_cast<int>(digits), mode));
        }
        if (!arity(args, 2, 2)) return unsupported();  // MOD
        const Value a = tonumber(scalar(args[0])), b = tonumber(scalar(args[1]));
        if (a.kind == Value::error) return a;
        if (b.kind == Value::error) return b;
        if (b.x == 0) return Value::err("#DIV/0!");
        double r = std::fmod(a.x, b.x);
        if (r != 0 && (r < 0) != (b.x < 0)) r += b.x;
        // A remainder at the edge of rounding: the spreadsheets differ.
        const double scale = std::max(std::fabs(a.x), std::fabs(b.x)) * kCancellation;
        if (certain_ && r != 0 && (std::fabs(r) < scale || std::fabs(std::fabs(r) - std::fabs(b.x)) < scale))
            return unsupported();
        return Value::num(r);
    }

    // CONCATENATE, LEN, LEFT, RIGHT and MID.
    Value textcall(const std::string& name, const std::vector<Arg>& args) {
        if (name == "CONCATENATE") {
            if (args.empty()) return unsupported();
            std::string joined;
            for (const Arg& a : args) {
                std::string t;
                Value error;
                if (!totext(scalar(a), t, error)) return error;
                joined += t;
            }
            return Value::str(joined);
        }
        if (name == "LEN") return arity(args, 1, 1) ? textfunction(name, args) : unsupported();
        if (name == "LEFT" || name == "RIGHT") return arity(args, 1, 2) ? textfunction(name, args) : unsupported();
        return arity(args, 3, 3) ? textfunction(name, args) : unsupported();  // MID
    }

    // CORREL of two ranges of one size, over the pairs where both are numbers.
    Value correlation(const std::vector<Arg>& args) {
        if (args.size() != 2 || !args[0].isrange || !args[1].isrange || args[0].size() != args[1].size())
            return Value::err("#N/A");
        std::vector<double> x, y;
        for (long long place : storedplaces({&args[0], &args[1]})) {
            const Value a = args[0].at(place), b = args[1].at(place);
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

    // COUNT: the numbers in ranges, and the arguments that are or read as numbers.
    Value countnumbers(const std::vector<Arg>& args) {
        double count = 0;
        for (const Arg& a : args) {
            if (a.isrange) {
                for (const auto& cell : a.cells) count += cell.second.kind == Value::number ? 1 : 0;
            } else {
                count += a.value.kind == Value::number ||
                                 (a.value.kind == Value::text && tonumber(a.value).kind == Value::number)
                             ? 1
                             : 0;
            }
        }
        return Value::num(count);
    }

    // The functions of the numbers in their arguments: SQRT, ABS, INT, LN,
    // EXP, MIN, MAX, SUM, SUMSQ, AVERAGE, STDEVP, STDEV, VAR and MEDIAN.
    Value numberlistcall(const std::string& name, const std::vector<Arg>& args) {
        if (!among(name, {"SQRT", "ABS", "INT", "LN", "EXP", "MIN", "MAX", "SUM", "SUMSQ", "AVERAGE", "STDEVP", "STDEV",
                          "VAR", "MEDIAN"}))
            return unsupported();
        std::vector<double> x;
        Value error;
        if (!numbers(args, x, error)) return error;
        const double count = static_cast<double>(x.size());
        if (name == "SQRT" || name == "ABS" || name == "INT" || name == "LN" || name == "EXP") {
            if (!arity(args, 1, 1) || x.size() != 1) return unsupported();
            const double v = x[0];
            if (name == "SQRT") return v < 0 ? Value::err("#NUM!") : Value::num(std::sqrt(v));
            if (name == "ABS") return Value::num(std::fabs(v));
            if (name == "INT") return Value::num(std::floor(v));
            if (name == "LN") return v <= 0 ? Value::err("#NUM!") : Value::num(std::log(v));
            return Value::num(std::exp(v));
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
        if (name == "MEDIAN") {
            if (x.empty()) return Value::err("#NUM!");
            std::sort(x.begin(), x.end());
            const std::size_t h = x.size() / 2;
            return Value::num(x.size() % 2 == 1 ? x[h] : (x[h - 1] + x[h]) / 2);
        }
        if (name == "AVERAGE") return x.empty() ? Value::err("#DIV/0!") : Value::num(mean(x));
        if (name == "STDEVP") return x.empty() ? Value::err("#DIV/0!") : Value::num(std::sqrt(squares(x) / count));
        if (name == "STDEV")
            return x.size() < 2 ? Value::err("#DIV/0!") : Value::num(std::sqrt(squares(x) / (count - 1)));
        return x.size() < 2 ? Value::err("#DIV/0!") : Value::num(squares(x) / (count - 1));  // VAR
    }

    // The function by name, handed to its family; the last family finds a
    // name none of them knows beyond.
    Value call(const std::string& name, const std::vector<Arg>& args) {
        if (among(name, {"IF", "IFERROR", "AND", "OR", "NOT", "TRUE", "FALSE"})) return logiccall(name, args);
        if (among(name, {"PI", "ROUND", "ROUNDUP", "ROUNDDOWN", "MOD"})) return arithmeticcall(name, args);
        if (among(name, {"CONCATENATE", "LEN", "LEFT", "RIGHT", "MID"})) return textcall(name, args);
        if (name == "SUMPRODUCT") return sumproduct(args);
        if (name == "COUNTIF" || name == "SUMIF") return conditionalsum(name, args);
        if (name == "VLOOKUP") return lookup(args);
        if (name == "CORREL") return correlation(args);
        if (name == "COUNT") return countnumbers(args);
        return numberlistcall(name, args);
    }
};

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
