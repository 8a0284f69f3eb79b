#pragma once
// The formula evaluator behind formula.h, shared by its files: the values and
// arguments it works on, the text and number rules spreadsheets agree on, and
// the evaluator itself, whose function families each live in a file of their
// own (formulamaths, formulatext, formulalogic, formulalookup).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvor::workbook {

struct Sheet;

namespace formulaeval {

inline bool isdigit(char c) { return c >= '0' && c <= '9'; }
inline bool isletter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Reads digits at `i`; false when there are none.
bool readnumber(const std::string& s, std::size_t& i, long& value);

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
std::vector<long long> storedplaces(const std::vector<const Arg*>& args);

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

bool nearlyequal(double a, double b);
// The characters of a UTF-8 text, as code points; false for a text that is
// not well-formed or holds a character beyond U+FFFF (which spreadsheets
// count as two).
bool codepoints(const std::string& text, std::vector<std::pair<std::size_t, unsigned>>& out);
// Texts compared as a spreadsheet does, letter case ignored: 1 equal, 0 not,
// -1 when only a case rule beyond ASCII could tell.
int textequal(const std::string& a, const std::string& b);
// The order of two texts of letters, digits and blanks, case ignored; false
// for other texts, whose order depends on the spreadsheet's collation.
bool textorder(const std::string& a, const std::string& b, int& cmp);
// A number as a spreadsheet writes it into a text (General, as in "a" & 1.5):
// false where that text is not certain (an exponent, more than 15 digits).
bool generaltext(double x, std::string& out);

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

    Value run();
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

    // The parser and its conversions (formulaparser.cpp).
    Value unsupported();
    Arg unsupportedarg();
    void skip();
    bool take(char c);
    Value scalar(const Arg& a);
    static Arg single(Value v);
    Value tonumber(const Value& v);
    bool totext(const Value& v, std::string& out, Value& error);
    bool wholearg(const Arg& a, double& n, Value& error);
    bool compare(Value a, Value b, int& cmp);
    Value compareop(const Value& a, const Value& b, const std::string& o);
    Arg comparison();
    Arg concatenation();
    Value arith(const Value& a0, const Value& b0, char op);
    Arg additive();
    Arg term();
    Arg power();
    Arg unary();
    Arg primary();
    Arg function();
    static bool arity(const std::vector<Arg>& args, std::size_t least, std::size_t most);
    static bool among(const std::string& name, std::initializer_list<const char*> names);
    Value call(const std::string& name, const std::vector<Arg>& args);

    // References and ranges (formulareferences.cpp).
    Value cellvalue(const Sheet& sheet, int row, int col);
    bool columnat(std::size_t& p, long& col) const;
    bool refend(std::size_t p) const;
    bool cellref(int& row, int& col);
    bool columnsref(int& first, int& last);
    Arg rangearg(const Sheet& sheet, int r1, int c1, int r2, int c2);
    bool quoted(std::size_t& p, std::string& text) const;
    bool sheetprefix(std::string& name);
    std::optional<Arg> reference();

    // Maths and statistics (formulamaths.cpp).
    bool numbers(const std::vector<Arg>& args, std::vector<double>& out, Value& error);
    static double mean(const std::vector<double>& x);
    static double squares(const std::vector<double>& x);
    Value arithmeticcall(const std::string& name, const std::vector<Arg>& args);
    Value sumproduct(const std::vector<Arg>& args);
    Value correlation(const std::vector<Arg>& args);
    Value countnumbers(const std::vector<Arg>& args);
    Value numberlistcall(const std::string& name, const std::vector<Arg>& args);

    // Text (formulatext.cpp).
    bool textchars(const Arg& a, std::string& text, std::vector<std::pair<std::size_t, unsigned>>& chars, Value& error);
    static std::string characters(const std::string& text, const std::vector<std::pair<std::size_t, unsigned>>& chars,
                                  std::size_t from, std::size_t count);
    Value textfunction(const std::string& name, const std::vector<Arg>& args);
    Value textcall(const std::string& name, const std::vector<Arg>& args);

    // Logic (formulalogic.cpp).
    Value condition(const Arg& a);
    Value logiccall(const std::string& name, const std::vector<Arg>& args);

    // Conditional sums and lookup (formulalookup.cpp).
    // A criterion of COUNTIF and SUMIF: an operator and a number or a text.
    struct Criterion {
        std::string op = "=";
        bool numeric = false;
        double x = 0;
        std::string text;
    };
    bool criterion(const Arg& a, Criterion& c, Value& error);
    int meets(const Value& v, const Criterion& c);
    Value conditionalsum(const std::string& name, const std::vector<Arg>& args);
    Value lookup(const std::vector<Arg>& args);
};

}  // namespace formulaeval

}  // namespace kelvor::workbook
