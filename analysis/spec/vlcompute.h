#pragma once
// Value arithmetic in specification values: numbers, + - * / ^ ("**" is "^"),
// signs and parentheses, evaluated in single precision step by step.
#include <string>

namespace kelvor {

struct ValueResult {
    float value = 0;
    bool ok = true;
    std::string message;  // "VLCOMPUTE: " and the text when it cannot be evaluated
};

// The number a value text denotes. Blanks and tabs are passed over; reading
// stops at the first character that cannot belong to an expression, so a text
// that does not begin with a number ("Yes", "") gives 0. Precedence from the
// top: a sign folded into its number (-2^2 is 4), "^" (from the right), "*"
// and "/", "+" and "-" (from the left); a sign before "(" is 0 minus the group.
// Every number read and every result is rounded to single precision.
ValueResult computevaluetext(const std::string& text);

}  // namespace kelvor
