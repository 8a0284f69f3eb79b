// The maths and statistics functions: PI, ROUND, ROUNDUP, ROUNDDOWN, MOD,
// SIGN, TRUNC, POWER, SUMPRODUCT, CORREL, COUNT and the functions of a list
// of numbers.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tools/workbook/formulaeval.h"

namespace kelvor::workbook::formulaeval {

namespace {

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

}  // namespace

// A sum, or beyond when what is left of nearly equal numbers is at the
// edge of rounding, where spreadsheets differ.
Value Evaluator::total(double high, double low, double largest) {
    const double r = high + low;
    if (certain_ && r != 0 && std::fabs(r) < largest * kCancellation) return unsupported();
    return Value::num(r);
}

// SUM from the evaluation's running column sums, when each argument is an
// unread range that holds no error or a single value; nothing otherwise.
std::optional<Value> Evaluator::runningsum(const std::vector<Arg>& args) {
    if (dependencies_ == nullptr) return std::nullopt;
    double high = 0, low = 0, largest = 0;
    for (const Arg& a : args) {
        if (a.isrange && a.source == nullptr) return std::nullopt;
        if (a.isrange) {
            double h = 0, l = 0, most = 0;
            if (!dependencies_->sum(*a.source, a.top, a.left, static_cast<int>(a.top + a.height - 1),
                                    a.left + a.width - 1, h, l, most))
                return std::nullopt;
            addexact(high, low, h);
            low += l;
            largest = std::max(largest, most);
        } else {
            const Value v = tonumber(a.value);
            if (v.kind == Value::error) return v;
            addexact(high, low, v.x);
            largest = std::max(largest, std::fabs(v.x));
        }
    }
    return total(high, low, largest);
}

// The numbers of the arguments: from ranges numbers only, direct
// arguments converted; the first error met is returned instead.
bool Evaluator::numbers(const std::vector<Arg>& args, std::vector<double>& out, Value& error) {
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

double Evaluator::mean(const std::vector<double>& x) {
    double s = 0;
    for (double v : x) s += v;
    return s / static_cast<double>(x.size());
}

double Evaluator::squares(const std::vector<double>& x) {
    double m = mean(x), s = 0;
    for (double v : x) s += (v - m) * (v - m);
    return s;
}

// PI, ROUND, ROUNDUP, ROUNDDOWN and MOD.
Value Evaluator::arithmeticcall(const std::string& name, const std::vector<Arg>& args) {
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

// SIGN(x), TRUNC(x[, digits]) and POWER(x, y).
Value Evaluator::signcall(const std::string& name, const std::vector<Arg>& args) {
    if (!arity(args, 1, name == "SIGN" ? 1 : 2) || (name == "POWER" && args.size() != 2)) return unsupported();
    const Value x = tonumber(scalar(args[0]));
    if (x.kind == Value::error) return x;
    if (name == "SIGN") return Value::num(x.x > 0 ? 1 : x.x < 0 ? -1 : 0);
    if (name == "POWER") return arith(x, scalar(args[1]), '^');
    double digits = 0;
    Value error;
    if (args.size() == 2 && !wholearg(args[1], digits, error)) return error;
    if (std::fabs(digits) > 300) return unsupported();
    return Value::num(decimalround(x.x, static_cast<int>(digits), -1));
}

// SUMPRODUCT of ranges of one shape; what is not a number counts 0.
Value Evaluator::sumproduct(const std::vector<Arg>& args) {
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

// CORREL of two ranges of one size, over the pairs where both are numbers.
Value Evaluator::correlation(const std::vector<Arg>& args) {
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
Value Evaluator::countnumbers(const std::vector<Arg>& args) {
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
Value Evaluator::numberlistcall(const std::string& name, const std::vector<Arg>& args) {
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
        double high = 0, low = 0, largest = 0;
        for (double v : x) {
            addexact(high, low, v);
            largest = std::max(largest, std::fabs(v));
        }
        return total(high, low, largest);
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
    if (name == "STDEV") return x.size() < 2 ? Value::err("#DIV/0!") : Value::num(std::sqrt(squares(x) / (count - 1)));
    return x.size() < 2 ? Value::err("#DIV/0!") : Value::num(squares(x) / (count - 1));  // VAR
}

}  // namespace kelvor::workbook::formulaeval
