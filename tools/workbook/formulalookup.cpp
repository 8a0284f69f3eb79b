// The functions that look for cells: COUNTIF, SUMIF and VLOOKUP.
#include <charconv>
#include <string>
#include <vector>

#include "tools/workbook/formulaeval.h"

namespace kelvor::workbook::formulaeval {

// Splits a criterion into operator and operand. A false return has two meanings that
// conditionalsum tells apart: with error set, the criterion was itself an error to pass on; with
// error left blank, its form is beyond the evaluator, as for a blank or TRUE.
bool Evaluator::criterion(const Arg& a, Criterion& c, Value& error) {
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
    // The two-character operators come first, since "<" would also match "<=5" and leave "=5" as
    // the operand. As it stands, "<=5" gives the operator "<=" and the number 5.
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
    // The whole operand must be consumed: "12kg" parses as 12 but stops at the k, so it falls
    // through to the digit test and is refused.
    if (r.ec == std::errc() && r.ptr == t.data() + t.size()) {
        c.numeric = true;
        c.x = x;
        return true;
    }
    if (t.find_first_of("0123456789") != std::string::npos) return false;  // a date, "1,5", ...
    // Texts are matched for equality only; an ordering such as ">abc" is beyond the evaluator.
    if (c.op != "=" && c.op != "<>") return false;
    c.text = t;
    return true;
}

// Whether a cell meets the criterion: 1 yes, 0 no, -1 beyond the evaluator.
int Evaluator::meets(const Value& v, const Criterion& c) {
    const bool notequal = c.op == "<>";
    if (v.kind == Value::error) return -1;
    if (c.numeric) {
        if (v.kind == Value::number) {
            if (v.logical) return -1;
            // Near equality is settled before order, so a value a rounding step away from the
            // criterion meets "<=" and ">=" but not "<" or ">".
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
        // A text with digits might read as a number, so the answer is left open; other texts and
        // blanks can meet only "<>".
        if (v.kind == Value::text && v.s.find_first_of("0123456789") != std::string::npos) return -1;
        return notequal ? 1 : 0;
    }
    if (v.kind != Value::text) return notequal ? 1 : 0;
    const int equal = textequal(v.s, c.text);
    if (equal < 0) return -1;
    // With "<>" the outcome flips: equal texts give true != true, hence 0.
    return (equal == 1) != notequal ? 1 : 0;
}

// COUNTIF(range, criterion) and SUMIF(range, criterion[, sum range]).
Value Evaluator::conditionalsum(const std::string& name, const std::vector<Arg>& args) {
    const std::size_t n = args.size();
    if (n < 2 || n > (name == "COUNTIF" ? 2u : 3u)) return unsupported();
    const Arg& range = args[0];
    const Arg& sums = n == 3 ? args[2] : args[0];
    // Equal size and equal width also mean equal height, so one place number stands for the same
    // row and column in both ranges.
    if (!range.isrange || !sums.isrange || sums.size() != range.size() || sums.width != range.width)
        return unsupported();
    Criterion c;
    Value error;
    if (!criterion(args[1], c, error)) return error.kind == Value::error ? error : unsupported();
    // Places stored in either range are needed: a blank in the tested range can meet "<>x" while
    // its partner in sums holds a number.
    const std::vector<long long> places = storedplaces({&range, &sums});
    // The places where both are blank, counted at once when a blank meets the criterion.
    double total = name == "COUNTIF" && meets(Value{}, c) == 1
                       ? static_cast<double>(range.size()) - static_cast<double>(places.size())
                       : 0;
    // Only stored places are visited. For COUNTIF "<>5" over ten cells with three stored, total
    // starts at 7 and the loop tests the other three.
    for (long long place : places) {
        const int m = meets(range.at(place), c);
        if (m < 0) return unsupported();
        if (m == 0) continue;
        if (name == "COUNTIF") {
            total += 1;
        } else {
            const Value v = sums.at(place);
            // An error among the summed cells counts only where the criterion is met, as other
            // places were skipped above.
            if (v.kind == Value::error) return v;
            if (v.kind == Value::number) total += v.x;
        }
    }
    return Value::num(total);
}

// VLOOKUP(key, table, column, FALSE): exact match only.
Value Evaluator::lookup(const std::vector<Arg>& args) {
    if (args.size() != 4 || !args[1].isrange) return unsupported();
    const Value exact = scalar(args[3]);
    // The fourth argument must be given and be FALSE or 0; an approximate match is beyond the
    // evaluator.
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
    // Beyond giving the error, this bound keeps the place computed below inside the matched row.
    if (column > table.width) return Value::err("#REF!");
    // A row whose first cell is blank is never the one looked for.
    for (const auto& [place, first] : table.cells) {
        // Places count row by row, so multiples of the width are the first column. They ascend, so
        // the topmost match wins.
        if (place % table.width != 0) continue;
        bool found = false;
        // Key and cell must be of the same kind: the text "5" does not find the number 5.
        if (key.kind == Value::number && first.kind == Value::number && !first.logical) {
            found = nearlyequal(key.x, first.x);
        } else if (key.kind == Value::text && first.kind == Value::text) {
            const int equal = textequal(key.s, first.s);
            // An undecided comparison ends the search, because this row might be the match and a
            // later one would then be wrong.
            if (equal < 0) return unsupported();
            found = equal == 1;
        }
        if (!found) continue;
        // In a table 3 wide, a match at place 6 (third row) with column 2 reads place 6 + 2 - 1 =
        // 7.
        const Value v = table.at(place + static_cast<long long>(column) - 1);
        return v.kind == Value::blank ? Value::num(0) : v;
    }
    return Value::err("#N/A");
}

}  // namespace kelvor::workbook::formulaeval
