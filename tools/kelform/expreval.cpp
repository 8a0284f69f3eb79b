/*
 * Evaluates expression text to a string, which holds either a number's digits or a character value
 * still in its quotes. An entry point builds a fresh Context and hands the text to solvetext,
 * which pairs the quotes and makes the shadow; solve and solvepiece then recurse over views of
 * both. A piece is reduced in a fixed order: constant, blanks, parentheses, rightmost operator,
 * $-command, plain operand. Operators and parentheses are looked for in the shadow, so text and
 * shadow must be cut at the same positions. A failure carries a column and a quoted stretch, which
 * are translated outward until they fit the text the caller wrote.
 */
#include "tools/kelform/expreval.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/numbertext.h"
#include "common/scopedcount.h"
#include "common/textutil.h"
#include "tools/kelform/exprcontext.h"
#include "tools/kelform/fields.h"
#include "tools/kelform/variablelist.h"

namespace kelvor::kelform {

std::string numbervalue(float value) {
    std::string text = numbertext(value);
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

namespace detail {

std::string charactertext(std::string_view value) {
    // The first character is dropped without a look, so the caller must pass a character value. A
    // lone quote gives an empty text, since nothing is left to take a closing quote from.
    if (value.empty()) return {};
    value.remove_prefix(1);
    if (!value.empty() && value.back() == '"') value.remove_suffix(1);
    std::string text;
    text.reserve(value.size());
    for (std::size_t k = 0; k < value.size(); ++k) {
        text += value[k];
        if (value[k] == '"' && k + 1 < value.size() && value[k + 1] == '"') ++k;
    }
    return text;
}

std::string charactervalue(std::string_view text) {
    std::string value = "\"";
    for (const char c : text) value += c == '"' ? std::string("\"\"") : std::string(1, c);
    return value + "\"";
}

namespace {

// An operator in this set goes to arithmetic; the others that rightmostoperator finds, = < and >,
// go to comparison.
constexpr std::string_view kArithmetic = "+-*/^&|";
// Doubles from here up round to infinity in single precision.
constexpr double kSingleLimit = 0x1.ffffffp127;

struct Nesting : ScopedCount<int> {
    explicit Nesting(Context& c) : ScopedCount(c.depth) {}
};

int col(std::size_t position) { return static_cast<int>(position); }

// The position of the rightmost operator character, by table rather than by a
// search of the operator set for every character.
std::size_t rightmostoperator(std::string_view shadow) {
    // Built once, on the first call. The casts to unsigned char keep bytes above 127 from becoming
    // negative indexes where char is signed.
    static const auto table = [] {
        std::array<bool, 256> t{};
        for (char c : std::string_view("+-*/^=<>&|")) t[static_cast<unsigned char>(c)] = true;
        return t;
    }();
    for (std::size_t k = shadow.size(); k-- > 0;)
        if (table[static_cast<unsigned char>(shadow[k])]) return k;
    return std::string_view::npos;
}

// A value read as a single-precision number; false when it lies beyond the range.
bool single(const std::string& value, float& number) {
    const double d = valuenumber(value);
    // Written as a negated "less than" so that a NaN, which compares false with everything, is
    // refused along with values out of range.
    if (!(std::fabs(d) < kSingleLimit)) return false;
    number = static_cast<float>(d);
    return true;
}

// Applies one operator to two operands already solved. `at` is the operator's 1-based column in
// the trimmed text, so 1 means nothing stands before it and `left` is the "0" that an empty piece
// yields.
Outcome arithmetic(Context& context, char op, const std::string& left, const std::string& right, std::string_view t,
                   int offset, int at) {
    // Character values join only with each other; a number on one side is refused, with the column
    // pointing at the right operand or at the start of the left one.
    if (ischaracter(left) || ischaracter(right)) {
        if (!ischaracter(left)) return failure("Unmatched character field: ", t, offset + at + 1);
        if (!ischaracter(right)) return failure("Unmatched character field: ", t, offset + 1);
        if (op != '+') return failure("Invalid character field operator: ", t, offset + at);
        // Tested before the joined text is built, so an oversized result costs no memory.
        if (context.work + left.size() + right.size() > kMaxWork)
            return failure("Expression too complex: ", t, offset + at);
        // Left's closing quote and right's opening quote go: "ab" + "cd" becomes "abcd" in one
        // pair of quotes. Doubled quotes inside stay doubled. The size test keeps a lone quote,
        // which is an opening one.
        std::string joined = left.back() == '"' && left.size() >= 2 ? left.substr(0, left.size() - 1) : left;
        joined.append(right, 1);
        return success(context, std::move(joined));
    }
    // A sign works as a subtraction from or an addition to zero: -5 is solved as 0 - 5. The other
    // operators have no such meaning without a left operand.
    if (at == 1 && op != '+' && op != '-') return failure("Invalid leading operator: ", t, offset + 1);

    float a = 0, b = 0;
    if (!single(left, a) || !single(right, b)) return failure("Numeric overflow: ", t, offset + at);
    float result = 0;
    switch (op) {
        case '+': result = a + b; break;
        case '-': result = a - b; break;
        case '*': result = a * b; break;
        case '/':
            // Needed beside the infinity test after the switch, because 0/0 gives NaN, which that
            // test would let through.
            if (b == 0) return failure("Division by zero: ", t, offset + at);
            result = a / b;
            break;
        case '^': {
            if (a == 0 && b < 0) return failure("Invalid power: ", t, offset + at);
            // Computed in double so the range can be tested before narrowing to float. A negative
            // base with a fractional exponent gives NaN and is reported as an invalid power.
            const double power = std::pow(static_cast<double>(a), static_cast<double>(b));
            if (std::isnan(power)) return failure("Invalid power: ", t, offset + at);
            if (!(std::fabs(power) < kSingleLimit)) return failure("Numeric overflow: ", t, offset + at);
            result = static_cast<float>(power);
            break;
        }
        // Any nonzero number counts as true. Both operands are already evaluated, so a fault in
        // either is reported even when the other would settle the result.
        case '&': result = a != 0 && b != 0 ? 1 : 0; break;
        default: result = a != 0 || b != 0 ? 1 : 0; break;
    }
    // Catches overflow of the four basic operations, whose operands were in range but whose result
    // may not be.
    if (std::isinf(result)) return failure("Numeric overflow: ", t, offset + at);
    return success(context, numbervalue(result));
}

// `code` is a sum of bits, 1 for <, 2 for > and 4 for =, and `order` is negative, zero or
// positive. So 5 is <= and 3 is <>; all three signs together make 7, which holds for any order.
// Numbers are compared through here too.
bool comparetexts(int code, int order) {
    switch (code) {
        case 1: return order < 0;
        case 2: return order > 0;
        case 3: return order != 0;
        case 4: return order == 0;
        case 5: return order <= 0;
        case 6: return order >= 0;
        default: return true;
    }
}

// Gathers the comparison signs leftwards from the rightmost one, then solves what stands before
// them. For a<=b, `at` is 3 and code starts as 4; the < makes it 5, and j stops at 1, the length
// of the left operand. Blanks may stand between the signs, and their order does not matter.
Outcome comparison(Context& context, Piece s, int offset, int at, std::string_view t, const std::string& right) {
    auto bit = [](char c) { return c == '<' ? 1 : c == '>' ? 2 : 4; };
    int code = bit(s.shadow[at - 1]);
    int j = at - 1;
    while (true) {
        // The signs reach back to the start of the text. Unlike a leading + or -, a comparison
        // gets no implied zero on its left.
        if (j == 0) return failure("Invalid leading operator: ", t, offset + 1);
        const char c = s.shadow[j - 1];
        if (c == '<' || c == '>' || c == '=') {
            if (code & bit(c)) {
                const char* message = c == '<' ? "Duplicate <<: " : c == '>' ? "Duplicate >>: " : "Duplicate ==: ";
                return failure(message, t, offset + j);
            }
            code |= bit(c);
        } else if (c != ' ') {
            break;
        }
        --j;
    }
    const Outcome left = solve(context, {s.text.substr(0, j), s.shadow.substr(0, j)}, offset);
    if (!left.ok()) return left;

    int order = 0;
    if (ischaracter(left.value) || ischaracter(right)) {
        if (!ischaracter(left.value)) return failure("Unmatched character field: ", t, offset + at + 1);
        if (!ischaracter(right)) return failure("Unmatched character field: ", t, offset + 1);
        // Byte order, case-sensitive; a proper beginning is the smaller.
        order = trimblanks(charactertext(left.value)).compare(trimblanks(charactertext(right)));
    } else {
        float a = 0, b = 0;
        if (!single(left.value, a) || !single(right, b)) return failure("Numeric overflow: ", t, offset + at);
        // Compared in single precision, so 16777217 and 16777216 count as equal.
        order = a < b ? -1 : a > b ? 1 : 0;
    }
    return success(context, comparetexts(code, order) ? "1" : "0");
}

// An operand or other text without operators, parentheses or a leading "$".
Outcome simple(Context& context, Piece s, int offset, std::string_view t) {
    const std::string_view text = s.text;
    const std::size_t quote = s.shadow.find('"');
    // A constant standing alone was returned by solvepiece, so a quote here has something beside
    // it. The column shows where the operator is missing: for "A"B that is column 4, the B, and
    // for B"A" column 2, the opening quote.
    if (quote != std::string_view::npos) {
        std::size_t at = quote;
        if (quote == 0) at = s.shadow.find('"', 1) + 1;  // just after its partner
        return failure("Operator expected: ", t, offset + col(at) + 1);
    }
    const char first = text.front();
    // Text that does not begin with a digit or a point is taken as a variable name and looked up
    // in upper case.
    if (!(first >= '0' && first <= '9') && first != '.') {
        context.controlvalues[kRecordDepends] = -1;
        std::string value;
        switch (findvariable(context.variablelist, asciiupper(std::string(text)), value)) {
            case VariableLookup::missing: return failure("Unknown variable name: ", t, offset + 1);
            case VariableLookup::damaged: return failure("Vstack format failure: ", t, offset + 1);
            case VariableLookup::found: break;
        }
        return success(context, std::move(value));
    }
    const std::size_t point = text.find('.');
    if (point != std::string_view::npos && text.find('.', point + 1) != std::string_view::npos)
        return failure("Multiple decimal points: ", t, offset + col(point) + 1);
    // Signs are operators and never get here, and there is no exponent form: 1E5 fails at the E.
    // The scan runs from the end, so the last wrong character is the one reported. A good number
    // is returned as typed, not reformatted.
    for (std::size_t k = text.size(); k-- > 0;)
        if (!(text[k] >= '0' && text[k] <= '9') && text[k] != '.')
            return failure("Non-numeric in numeric field: ", t, offset + col(k) + 1);
    return success(context, std::string(text));
}

// A failure of the text rebuilt around a parenthesised part's value: its
// column and its quoted text are made to point into the text as written
// (`written`, at column offset `c`), where the part ran from `q` to `close`.
void aswritten(Outcome& outcome, std::string_view written, int c, std::size_t q, std::size_t close,
               std::size_t valuesize) {
    // Example: (1+2)/0 is rebuilt as 3/0 and fails at column 2. With q 0, close 4 and a value one
    // character long, shift is 5 - 1 = 4, so the column becomes 6, the / as written.
    const int start = c + col(q);
    const int valueend = start + col(valuesize);
    const int shift = col(close - q + 1) - col(valuesize);
    if (outcome.column >= start + 1) outcome.column += shift;
    // A quoted text that begins or ends inside the value takes the whole part.
    auto place = [&](int at, int inside) { return at <= start ? at : at >= valueend ? at + shift : inside; };
    const int from = std::max(place(outcome.from, start), c);
    const int to = std::min(place(outcome.to, start + col(close - q + 1)), c + col(written.size()));
    outcome.from = from;
    outcome.to = std::max(from, to);
    // The message up to `quoted` stays and only the text after it is replaced, so an enclosing
    // parenthesis level can do the same again.
    outcome.error.erase(outcome.quoted);
    outcome.error += written.substr(static_cast<std::size_t>(from - c), static_cast<std::size_t>(outcome.to - from));
}

// Places a failure of the text at `offset` itself: it quotes all of that text.
Outcome placed(Outcome outcome, int offset, std::size_t size) {
    // Only the innermost solve sets the place; outer levels see `from` already set and leave it.
    if (!outcome.ok() && outcome.from < 0) {
        outcome.from = offset;
        outcome.to = offset + col(size);
    }
    return outcome;
}

Outcome solvepiece(Context& context, Piece piece, int offset);

}  // namespace

Outcome solve(Context& context, Piece piece, int offset) {
    return placed(solvepiece(context, piece, offset), offset, piece.text.size());
}

Outcome solvetext(Context& context, std::string text, int offset) {
    // The text counts twice because its shadow is a second copy of the same length.
    if (context.work + 2 * text.size() > kMaxWork)
        return placed(failure("Expression too complex: ", text, offset + 1), offset, text.size());
    context.work += 2 * text.size();
    std::string shadow = text;
    // Blanks what lies between paired quotes and keeps the enclosing quotes. In "O""Hara" the
    // quote at 2 is followed by another, so the search goes on to 8 and positions 1 to 7 are
    // blanked.
    for (std::size_t open = shadow.find('"'); open != std::string::npos;) {
        std::size_t close = shadow.find('"', open + 1);
        // A doubled quote inside a character value stands for one quote.
        while (close != std::string::npos && close + 1 < shadow.size() && shadow[close + 1] == '"')
            close = shadow.find('"', close + 2);
        if (close == std::string::npos)
            return placed(failure("Unmatched quote: ", text, offset + col(open) + 1), offset, text.size());
        for (std::size_t k = open + 1; k < close; ++k) shadow[k] = ' ';
        open = shadow.find('"', close + 1);
    }
    // Tabs outside quotes count as blanks.
    for (std::size_t k = 0; k < shadow.size(); ++k)
        if (shadow[k] == '\t') shadow[k] = text[k] = ' ';
    // The views point into this function's own strings, which outlive the call; the Outcome
    // carries strings of its own.
    return solve(context, {text, shadow}, offset);
}

namespace {

Outcome solvepiece(Context& context, Piece piece, int offset) {
    const Nesting nesting(context);
    const std::string_view t = piece.text;
    // Each evaluation scans its text: long texts nested deeply cost their length each time.
    context.work += t.size();
    // Depth counts operators as well as parentheses, since the left operand of each operator is
    // solved one level deeper.
    if (context.depth > kMaxNesting || context.work > kMaxWork)
        return failure("Expression too complex: ", t, offset + 1);

    // A character constant standing alone is its own value.
    if (t.size() >= 2 && t.front() == '"' && piece.shadow.find('"', 1) == t.size() - 1)
        return success(context, std::string(t));

    const std::size_t lead = piece.shadow.find_first_not_of(' ');
    // A blank piece is worth 0, which is what gives a leading sign its left operand.
    if (lead == std::string_view::npos) return success(context, "0");
    const std::size_t last = piece.shadow.find_last_not_of(' ');
    const Piece s{t.substr(lead, last - lead + 1), piece.shadow.substr(lead, last - lead + 1)};
    const int c = offset + col(lead);
    const std::size_t n = s.text.size();

    if (n >= 2 && s.text.front() == '"' && s.shadow.find('"', 1) == n - 1) return success(context, std::string(s.text));

    // Parentheses: the innermost part first, replaced by its value, then the
    // whole text again.
    const std::size_t close = s.shadow.find(')');
    const std::size_t open = s.shadow.find('(');
    if (close != std::string_view::npos || open != std::string_view::npos) {
        // One pair around the whole text needs no rebuilding; the views are just narrowed.
        if (open == 0 && close == n - 1)
            return solve(context, {s.text.substr(1, n - 2), s.shadow.substr(1, n - 2)}, c + 1);
        if (close == std::string_view::npos) return failure("Unmatched (: ", t, c + col(open) + 1);
        if (open == std::string_view::npos || close < open) return failure("Unmatched ): ", t, c + col(close) + 1);
        // The last ( before the first ) opens an innermost part. In 2*(3-(1+1)) that is 1+1,
        // giving 2*(3-2), then 2*1.
        const std::size_t q = s.shadow.rfind('(', close);
        const Outcome inner = solve(
            context, {s.text.substr(q + 1, close - q - 1), s.shadow.substr(q + 1, close - q - 1)}, c + col(q) + 1);
        if (!inner.ok()) return inner;
        std::string next(s.text.substr(0, q));
        next += inner.value;
        next += s.text.substr(close + 1);
        // The rebuilt text needs a shadow of its own, as the value may be a character value
        // containing operators or parentheses.
        Outcome outcome = solvetext(context, std::move(next), c);
        if (!outcome.ok()) aswritten(outcome, s.text, c, q, close, inner.value.size());
        return outcome;
    }

    // The rightmost operator splits the text; the right operand goes first.
    const std::size_t op = rightmostoperator(s.shadow);
    // There is no precedence: splitting at the rightmost operator makes evaluation run left to
    // right, so 2+3*4 is 5*4, or 20. The right operand holds no operator, and a fault in it is
    // reported before one in the left.
    if (op != std::string_view::npos) {
        const int at = col(op) + 1;
        if (op == n - 1) return failure("Invalid trailing operator: ", t, c + col(n));
        const Outcome right = solve(context, {s.text.substr(op + 1), s.shadow.substr(op + 1)}, c + at);
        if (!right.ok()) return right;
        const char symbol = s.text[op];
        // The left operand is not solved yet, because only comparison knows how many signs stand
        // before it.
        if (kArithmetic.find(symbol) == std::string_view::npos) return comparison(context, s, c, at, t, right.value);
        const Outcome left = solve(context, {s.text.substr(0, op), s.shadow.substr(0, op)}, c);
        if (!left.ok()) return left;
        return arithmetic(context, symbol, left.value, right.value, t, c, at);
    }

    // Reached once no operator is left, so a command takes only what stands up to the next
    // operator: $L+1 adds 1 to $L.
    if (s.text.front() == '$') return command(context, s, c, t);
    return simple(context, s, c, t);
}

}  // namespace
}  // namespace detail

namespace {

Evaluation finished(detail::Outcome outcome, ControlValues& controlvalues) {
    Evaluation evaluation;
    if (outcome.ok()) {
        evaluation.value = std::move(outcome.value);
    } else {
        evaluation.error = std::move(outcome.error);
        evaluation.column = outcome.column;
        // A failed evaluation reports no dependence on the record, even if it read a variable
        // before failing.
        controlvalues[kRecordDepends] = 0;
    }
    return evaluation;
}

}  // namespace

Evaluation evaluateexpression(std::string_view expression, const std::string& variablelist, const std::string& record,
                              ControlValues& controlvalues) {
    controlvalues[kRecordDepends] = 0;
    detail::Context context{variablelist, record, controlvalues};
    return finished(detail::solvetext(context, std::string(expression), 0), controlvalues);
}

// Evaluates the field as the command's argument and reports faults in the field's own columns.
// With $Q and 1+2 the text is $Q(1+2), `first` is 3 and `last` is 6, so the field fills columns 4
// to 6.
Evaluation evaluatefield(std::string_view command, std::string_view field, const std::string& variablelist,
                         const std::string& record, ControlValues& controlvalues) {
    std::string wrapped(command);
    wrapped += '(';
    const int first = static_cast<int>(wrapped.size());
    wrapped += field;
    wrapped += ')';
    const int last = first + static_cast<int>(field.size());
    controlvalues[kRecordDepends] = 0;
    detail::Context context{variablelist, record, controlvalues};
    detail::Outcome outcome = detail::solvetext(context, std::move(wrapped), 0);
    if (outcome.ok()) return finished(std::move(outcome), controlvalues);
    // A fault placed on the command's own parentheses is one of the field's
    // (a parenthesis it leaves open or closes too often): the field alone
    // shows it where the user wrote it.
    if (outcome.column <= first || outcome.column > last) {
        // For $Q and the field (1+2 the fault falls on the command's parenthesis at column 3; the
        // field alone gives column 1. If the field alone succeeds, the first failure is kept and
        // clamped below.
        Evaluation alone = evaluateexpression(field, variablelist, record, controlvalues);
        if (!alone.ok()) return alone;
    }
    const int from = std::clamp(outcome.from, first, last);
    const int to = std::clamp(outcome.to, from, last);
    outcome.error.erase(outcome.quoted);
    outcome.error += field.substr(static_cast<std::size_t>(from - first), static_cast<std::size_t>(to - from));
    // An empty field lowers the bound to 0, as std::clamp requires a lower bound no greater than
    // the upper.
    outcome.column = std::clamp(outcome.column - first, field.empty() ? 0 : 1, static_cast<int>(field.size()));
    return finished(std::move(outcome), controlvalues);
}

}  // namespace kelvor::kelform
