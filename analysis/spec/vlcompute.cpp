#include "analysis/spec/vlcompute.h"

#include <cmath>
#include <limits>
#include <vector>

namespace kelvor {

namespace {

// Any invalid form ends the evaluation.
struct Invalid {};

// Parentheses nest at most this deep, as the expression never held more than
// about a hundred characters.
constexpr int kDepthLimit = 100;

float single(double v) {
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) throw Invalid{};
    return static_cast<float>(v);
}

bool isdigit(char c) { return c >= '0' && c <= '9'; }
bool isblank(char c) { return c == ' ' || c == '\t'; }
bool isoperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/' || c == '^'; }

// A run of digits, each step rounded to single precision.
float wholevalue(const std::string& digits) {
    float v = 0;
    for (char d : digits) v = single(static_cast<double>(v) * 10.0 + (d - '0'));
    return v;
}

float fractionvalue(const std::string& digits) {
    if (digits.empty()) return 0;
    return single(static_cast<double>(wholevalue(digits)) * std::pow(10.0, -static_cast<double>(digits.size())));
}

struct Token {
    enum Kind { number, oper, open, close } kind;
    char op = 0;
    bool adjacent = false;  // no blank between this and the character before it
    float value = 0;
};

class Scanner {
public:
    explicit Scanner(const std::string& t) : text_(t) {}

    std::vector<Token> tokens() {
        std::vector<Token> out;
        bool blankbefore = false;
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (isblank(c)) {
                blankbefore = true;
                ++pos_;
                continue;
            }
            Token t{Token::oper};
            t.adjacent = !blankbefore;
            blankbefore = false;
            if (isdigit(c) || c == '.') {
                t.kind = Token::number;
                t.value = number();
            } else if (isoperator(c)) {
                t.op = c;
                ++pos_;
            } else if (c == '(') {
                t.kind = Token::open;
                ++pos_;
            } else if (c == ')') {
                t.kind = Token::close;
                ++pos_;
            } else {
                break;  // the rest of the text is not part of the value
            }
            out.push_back(t);
        }
        return out;
    }

private:
    // The next character that is not blank, without taking it; 0 at the end.
    char peek() {
        while (pos_ < text_.size() && isblank(text_[pos_])) ++pos_;
        return pos_ < text_.size() ? text_[pos_] : 0;
    }

    // Digits with at most one ".", then an optional exponent: E or D, a sign
    // and digits. Blanks inside are passed over like everywhere else.
    float number() {
        std::string whole, fraction;
        bool point = false;
        for (char c = peek(); isdigit(c) || c == '.'; c = peek()) {
            if (c == '.') {
                if (point) throw Invalid{};
                point = true;
            } else {
                (point ? fraction : whole) += c;
            }
            ++pos_;
        }
        if (whole.empty() && fraction.empty()) throw Invalid{};
        float v = single(static_cast<double>(wholevalue(whole)) + fractionvalue(fraction));
        char e = peek();
        if (e == 'E' || e == 'e' || e == 'D' || e == 'd') {
            ++pos_;
            char sign = peek();
            if (sign != '+' && sign != '-') throw Invalid{};
            ++pos_;
            std::string digits;
            for (char c = peek(); isdigit(c); c = peek()) {
                digits += c;
                ++pos_;
            }
            if (digits.empty()) throw Invalid{};
            char after = peek();
            if (after == '.' || after == 'E' || after == 'e' || after == 'D' || after == 'd') throw Invalid{};
            float exponent = wholevalue(digits);
            if (sign == '-') exponent = -exponent;
            if (exponent != 0) v = single(static_cast<double>(v) * std::pow(10.0, static_cast<double>(exponent)));
        }
        return v;
    }

    const std::string& text_;
    std::size_t pos_ = 0;
};

class Parser {
public:
    explicit Parser(std::vector<Token> t) : tokens_(std::move(t)) {}

    float evaluate() {
        if (tokens_.empty()) return 0;
        float v = expression(0);
        if (pos_ < tokens_.size()) throw Invalid{};  // an unmatched ")" or a number after ")"
        return v;
    }

private:
    const Token* peek() const { return pos_ < tokens_.size() ? &tokens_[pos_] : nullptr; }
    bool isop(const Token* t) const { return t != nullptr && t->kind == Token::oper; }

    // A run of signs: true when they come to a minus. "*", "/" and "^" after a
    // sign repeat that sign; with no sign before them they are invalid.
    bool signrun() {
        bool minus = false;
        char last = 0;
        while (isop(peek())) {
            char c = peek()->op;
            if (c == '+' || c == '-') {
                last = c;
            } else if (last == 0) {
                throw Invalid{};
            }
            if (last == '-') minus = !minus;
            ++pos_;
        }
        return minus;
    }

    // The operator that joins two operands, folded from the run of operator
    // characters after an operand; `taken` is the number of tokens it uses.
    char binaryop(std::size_t& taken) const {
        std::size_t i = pos_;
        char p = tokens_[i++].op;
        while (i < tokens_.size() && tokens_[i].kind == Token::oper) {
            const Token& t = tokens_[i];
            char c = t.op;
            if (p == '/' || p == '^') throw Invalid{};
            if (p == '*') {
                if (c == '*' && t.adjacent) {
                    p = '^';
                    ++i;
                    continue;
                }
                if (c == '+' || c == '-') break;  // the sign of the next operand
                throw Invalid{};
            }
            if (p == '+') {
                if (c == '-') p = '-';
            } else {  // p == '-': "--" and "-*" give "+", "-+" stays "-"
                if (c != '+') p = '+';
            }
            ++i;
        }
        taken = i - pos_;
        return p;
    }

    static float apply(char op, float a, float b) {
        const double x = a, y = b;
        switch (op) {
            case '+': return single(x + y);
            case '-': return single(x - y);
            case '*': return single(x * y);
            case '/':
                if (b == 0) throw Invalid{};
                return single(x / y);
            default: return single(std::pow(x, y));
        }
    }

    // Sums and differences, from the left. At the start of an expression (the
    // text or a group) signs may stand.
    float expression(int depth) {
        float v;
        if (isop(peek())) {
            bool minus = signrun();
            const Token* t = peek();
            if (t == nullptr || t->kind == Token::close) throw Invalid{};
            if (minus && t->kind == Token::open) {
                v = apply('-', 0, term(depth, false));
            } else {
                v = term(depth, minus);
            }
        } else {
            v = term(depth, false);
        }
        while (isop(peek())) {
            std::size_t taken = 0;
            char op = binaryop(taken);
            if (op != '+' && op != '-') break;
            pos_ += taken;
            v = apply(op, v, term(depth, false));
        }
        return v;
    }

    // Products and quotients, from the left. `negate` folds a sign into the
    // first number.
    float term(int depth, bool negate) {
        float v = power(depth, negate);
        while (isop(peek())) {
            std::size_t taken = 0;
            char op = binaryop(taken);
            if (op != '*' && op != '/') break;
            pos_ += taken;
            bool minus = false;
            if (op == '*' && isop(peek())) minus = signrun();
            const Token* t = peek();
            if (minus && t != nullptr && t->kind == Token::open) {
                v = apply('*', v, -power(depth, false));
            } else {
                v = apply(op, v, power(depth, minus));
            }
        }
        return v;
    }

    // Powers, from the right: 2^3^2 is 2^9.
    float power(int depth, bool negate) {
        std::vector<float> chain{operand(depth, negate)};
        while (isop(peek())) {
            std::size_t taken = 0;
            if (binaryop(taken) != '^') break;
            pos_ += taken;
            chain.push_back(operand(depth, false));
        }
        float v = chain.back();
        for (std::size_t i = chain.size() - 1; i-- > 0;) v = apply('^', chain[i], v);
        return v;
    }

    float operand(int depth, bool negate) {
        const Token* t = peek();
        if (t == nullptr) throw Invalid{};
        if (t->kind == Token::number) {
            ++pos_;
            return negate ? -t->value : t->value;
        }
        if (t->kind != Token::open || negate) throw Invalid{};
        ++pos_;
        if (depth + 1 > kDepthLimit) throw Invalid{};
        float v = 0;  // an empty group is 0
        const Token* inside = peek();
        if (inside != nullptr && inside->kind != Token::close) v = expression(depth + 1);
        const Token* end = peek();
        if (end != nullptr) {
            if (end->kind != Token::close) throw Invalid{};
            ++pos_;  // a group never closed is closed at the end of the text
        }
        t = peek();
        if (t != nullptr && (t->kind == Token::number || t->kind == Token::open)) throw Invalid{};
        return v;
    }

    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
};

}  // namespace

ValueResult computevaluetext(const std::string& text) {
    ValueResult r;
    try {
        Scanner scanner(text);
        Parser parser(scanner.tokens());
        r.value = parser.evaluate();
    } catch (const Invalid&) {
        r.ok = false;
        r.value = 0;
        r.message = "VLCOMPUTE: " + text;
    }
    return r;
}

}  // namespace kelvor
