// The text functions: CONCATENATE, LEN, LEFT, RIGHT and MID, in characters of
// UTF-8 text.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tools/workbook/formulaeval.h"

namespace kelvor::workbook::formulaeval {

// The characters of a text argument, or an error.
bool Evaluator::textchars(const Arg& a, std::string& text, std::vector<std::pair<std::size_t, unsigned>>& chars,
                          Value& error) {
    if (!totext(scalar(a), text, error)) return false;
    // The text is refused as unsupported when codepoints cannot split it, so the offsets in chars
    // are complete whenever this returns true.
    if (!codepoints(text, chars)) {
        error = unsupported();
        return false;
    }
    return true;
}

std::string Evaluator::characters(const std::string& text, const std::vector<std::pair<std::size_t, unsigned>>& chars,
                                  std::size_t from, std::size_t count) {
    // Offsets in chars turn character positions into bytes. In "aéb" they are 0, 1 and 3, so from
    // 1 and count 1 cut bytes 1 to 3, the whole "é".
    if (from >= chars.size() || count == 0) return {};
    const std::size_t begin = chars[from].first;
    const std::size_t end = from + count >= chars.size() ? text.size() : chars[from + count].first;
    return text.substr(begin, end - begin);
}

Value Evaluator::textfunction(const std::string& name, const std::vector<Arg>& args) {
    std::string text;
    std::vector<std::pair<std::size_t, unsigned>> chars;
    Value error;
    // The arguments are indexed without a check here; textcall tests their number first.
    if (!textchars(args[0], text, chars, error)) return error;
    if (name == "LEN") return Value::num(static_cast<double>(chars.size()));
    // LEFT and RIGHT take one character when no count is given.
    double n = 1, start = 1;
    if (name == "MID") {
        if (!wholearg(args[1], start, error) || !wholearg(args[2], n, error)) return error;
        if (start < 1 || n < 0) return Value::err("#VALUE!");
        // MID counts from 1 and chars from 0. A start past the end gives an empty text, not an
        // error.
        return Value::str(characters(text, chars, static_cast<std::size_t>(start - 1), static_cast<std::size_t>(n)));
    }
    if (args.size() == 2 && !wholearg(args[1], n, error)) return error;
    if (n < 0) return Value::err("#VALUE!");
    // The limit keeps chars.size() - count from wrapping below zero. RIGHT of five characters with
    // n 2 starts at 3; with n 9 it starts at 0 and takes all five.
    const std::size_t count = std::min(chars.size(), static_cast<std::size_t>(n));
    return Value::str(characters(text, chars, name == "LEFT" ? 0 : chars.size() - count, count));
}

// CONCATENATE, LEN, LEFT, RIGHT and MID.
Value Evaluator::textcall(const std::string& name, const std::vector<Arg>& args) {
    if (name == "CONCATENATE") {
        if (args.empty()) return unsupported();
        std::string joined;
        for (const Arg& a : args) {
            std::string t;
            Value error;
            // The first argument that has no text ends the call with its error, and what was
            // joined is dropped.
            if (!totext(scalar(a), t, error)) return error;
            joined += t;
        }
        return Value::str(joined);
    }
    if (name == "LEN") return arity(args, 1, 1) ? textfunction(name, args) : unsupported();
    if (name == "LEFT" || name == "RIGHT") return arity(args, 1, 2) ? textfunction(name, args) : unsupported();
    return arity(args, 3, 3) ? textfunction(name, args) : unsupported();  // MID
}

}  // namespace kelvor::workbook::formulaeval
