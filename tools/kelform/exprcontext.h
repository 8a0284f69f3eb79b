#pragma once
// Shared by the evaluator and its $-commands; not part of the library's interface.
#include <string>
#include <string_view>

#include "tools/kelform/controlvalues.h"

namespace kelvor::kelform::detail {

// The text under evaluation and its shadow, in which everything between a pair
// of quotes is blank. Both views point into a buffer that an outer evaluation
// owns, so operands and parenthesised parts are evaluated without copies.
struct Piece {
    std::string_view text;
    std::string_view shadow;
};

struct Context {
    const std::string& variablelist;
    const std::string& record;
    ControlValues& controlvalues;
    int depth = 0;
    // Bytes of texts built and scanned during this evaluation; together with
    // the depth limit it keeps time and memory bounded on hostile input.
    std::size_t work = 0;
};

inline constexpr std::size_t kMaxWork = std::size_t{64} << 20;

struct Outcome {
    std::string value;
    std::string error;
    int column = 0;
    // The quoted text's place in the caller's expression: its first column
    // (0-based) and the column after it; -1 until the evaluation that failed
    // has placed it. `quoted` is where that text starts in `error`.
    int from = -1, to = -1;
    std::size_t quoted = 0;
    bool ok() const { return error.empty(); }
};

// Evaluates a piece whose first character lies after `offset` columns of the
// caller's expression.
Outcome solve(Context& context, Piece piece, int offset);
// Evaluates a new text (it pairs its quotes and makes its own shadow).
Outcome solvetext(Context& context, std::string text, int offset);
// The $-command that `s` (trimmed, beginning with "$") names; `t` is the text
// as the evaluation received it, for messages.
Outcome command(Context& context, Piece s, int offset, std::string_view t);

inline Outcome failure(const std::string& message, std::string_view text, int column) {
    return {std::string(), message + std::string(text), column, -1, -1, message.size()};
}
inline Outcome success(Context& context, std::string value) {
    context.work += value.size();
    return {std::move(value), std::string(), 0};
}

inline bool ischaracter(std::string_view value) { return !value.empty() && value.front() == '"'; }

// A character value's text: without its enclosing quotes, each doubled quote
// inside made one (a name such as O"Hara travels as "O""Hara").
std::string charactertext(std::string_view value);
// A text as a character value: in quotes, each quote inside doubled.
std::string charactervalue(std::string_view text);

}  // namespace kelvor::kelform::detail
