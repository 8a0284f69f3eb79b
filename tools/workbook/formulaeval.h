#pragma once
// The formula evaluator behind formula.h, shared by its files: the values and
// arguments it works on, the text and number rules spreadsheets agree on, and
// the evaluator itself, whose function families each live in a file of their
// own (formulamaths, formulatext, formulalogic, formulalookup).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvor::workbook {

struct Sheet;
struct Cell;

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
// other place is blank, so a whole column costs what its column holds. A
// range of a workbook being evaluated stays unread (`source` set) until a
// function needs its cells, so that a sum may take them from the
// evaluation's running column sums instead.
struct Arg {
    bool isrange = false;
    Value value;
    std::vector<std::pair<long long, Value>> cells;  // ascending places
    long long height = 1;                            // the range's rows
    int width = 1;                                   // the range's columns
    const Sheet* source = nullptr;                   // an unread range's sheet
    int top = 1, left = 1;                           // its first row and column, from 1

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

// How deep one formula may nest (parentheses, function arguments, signs,
// defined names): a fixed bound on the evaluator's recursion, far inside
// the stack, which no input can raise. Deeper formulas are beyond the
// evaluator. Chains of formulas referring to formulas are not counted here:
// the workbook's evaluation takes them in dependency order, one at a time.
constexpr int kDeepest = 200;

// What the evaluation of a workbook tells the evaluator about the cells a
// formula reads (rows and columns from 1).
class Dependencies {
public:
    enum class Ready {
        yes,    // the cells hold their values
        later,  // a formula among them waits to be evaluated (the evaluation notes it)
        never,  // one of them cannot be evaluated
    };
    virtual ~Dependencies() = default;
    virtual Ready cell(const Sheet& sheet, int row, int col) = 0;
    virtual Ready range(const Sheet& sheet, int top, int left, int bottom, int right) = 0;
    // The sum of the numbers of a ready range in two parts (a large part and
    // what its rounding left), and the largest size of a number in it; false
    // when it holds an error, so that its cells must be read.
    virtual bool sum(const Sheet& sheet, int top, int left, int bottom, int right, double& high, double& low,
                     double& largest) = 0;
    // The sheet of that name, or nullptr.
    virtual const Sheet* sheet(const std::string& name) = 0;
    // The text of the defined name as seen from `sheet` (without "="), or nullptr.
    virtual const std::string* name(const Sheet& sheet, const std::string& name) = 0;
};

// Two spreadsheets agree on a difference of nearly equal numbers only to
// about this relative size: below it one shows 0 and another the remainder.
constexpr double kCancellation = 1.0 / (1LL << 44);

bool nearlyequal(double a, double b);
// Adds x to the sum high + low, keeping in low what rounding leaves of it,
// as spreadsheets add a list of numbers.
void addexact(double& high, double& low, double x);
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
    // `depth` counts the nesting of this formula and of the defined names
    // it reads. Without `dependencies` formula cells give their cached values.
    Evaluator(const Sheet& sheet, const std::string& text, int& depth, bool certain = false,
              Dependencies* dependencies = nullptr)
        : sheet_(sheet), s_(text), depth_(depth), certain_(certain), dependencies_(dependencies) {}

    Value run();
    // The formula waits for a formula it reads; its result means nothing yet.
    bool waiting() const { return waiting_; }
    // The formula holds what the evaluator does not know (a function, a
    // name, an operator, a form whose result spreadsheets do not agree on)
    // or refers to such a formula.
    bool beyond() const { return beyond_; }

private:
    const Sheet& sheet_;
    const std::string& s_;
    int& depth_;
    bool certain_ = false;
    Dependencies* dependencies_ = nullptr;
    std::size_t pos_ = 0;
    bool beyond_ = false;
    bool waiting_ = false;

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
    Arg definedname(const std::string& name);
    static bool arity(const std::vector<Arg>& args, std::size_t least, std::size_t most);
    static bool among(const std::string& name, std::initializer_list<const char*> names);
    Value call(const std::string& name, const std::vector<Arg>& args);

    // References and ranges (formulareferences.cpp).
    Value cellvalue(const Sheet& sheet, int row, int col);
    static Value storedvalue(const Cell* c);
    bool columnat(std::size_t& p, long& col) const;
    bool refend(std::size_t p) const;
    bool cellref(int& row, int& col);
    bool columnsref(int& first, int& last);
    bool rowsref(int& first, int& last);
    Arg rangearg(const Sheet& sheet, int r1, int c1, int r2, int c2);
    void read(Arg& a);
    bool ready(Dependencies::Ready r);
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
    Value signcall(const std::string& name, const std::vector<Arg>& args);
    std::optional<Value> runningsum(const std::vector<Arg>& args);
    Value total(double high, double low, double largest);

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

// The cell a formula leaves: its text and the value it gave, a text or an
// error kept as the cell's shown text (formula.cpp).
Cell formulacell(const std::string& a1formula, const Value& v);

}  // namespace formulaeval

}  // namespace kelvor::workbook
