#pragma once
// kelform's expression evaluator. Every value is a text: a character value
// keeps its enclosing double quotes, every other text is a number. All binary
// operators share one precedence and apply strictly from left to right; the
// arithmetic is single precision.
#include <string>
#include <string_view>

#include "tools/kelform/controlvalues.h"

namespace kelvor::kelform {

struct Evaluation {
    std::string value;  // empty after a failure
    std::string error;  // message and the failing text; empty on success
    int column = 0;     // 1-based column of the error in the expression; 0 on success
    bool ok() const { return error.empty(); }
};

// Evaluates the expression against the variable list and the current input
// record. Writes the control values' record-dependence flag (-1 when the expression read a
// variable or a record column; cleared after a failure) and reads the record
// and line-group counters and the field separator.
Evaluation evaluateexpression(std::string_view expression, const std::string& variablelist, const std::string& record,
                              ControlValues& controlvalues);

// Evaluates `field` as the argument of a $-command (`command` is "$U", "$I"
// or "$N"): the expression command + "(" + field + ")". A failure quotes the
// field as written, or the part of it at fault, and its column counts within
// the field.
Evaluation evaluatefield(std::string_view command, std::string_view field, const std::string& variablelist,
                         const std::string& record, ControlValues& controlvalues);

// Nested evaluations beyond this many end as "Expression too complex: ", so
// hostile expressions never exhaust the stack.
inline constexpr int kMaxNesting = 1000;

// A single-precision number written as a value: seven significant digits, no
// blank, no 0 before the point (".5", "-.25", "1.234568E+08").
std::string numbervalue(float value);

}  // namespace kelvor::kelform
