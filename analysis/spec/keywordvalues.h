#pragma once
// The value rules the keyword handlers share: values by number, first
// letters, numbers through the value arithmetic, whole numbers checked
// before they are converted, and the records kept for later set-up steps.
#include <cstdint>
#include <string>

namespace kelvor {

struct KeywordCall;
struct RunControl;
struct SpecState;
class MessageSink;

// Value n of the split line (field n); empty when absent.
const std::string& specvalue(const SpecState& s, std::int32_t n);

// The number a value text denotes. When the text cannot be evaluated, shows
// "VLCOMPUTE: " and the text and returns false; the caller refuses the line
// with error 1.
bool specnumber(MessageSink& lines, const std::string& text, float& result);
// The same, setting error 1 in `run` itself.
bool specnumber(MessageSink& lines, RunControl& run, const std::string& text, float& result);

// `v` rounded (halves to even) when the result lies in low..high; otherwise
// false, and nothing is converted.
bool wholenumber(float v, long long low, long long high, long long& result);

// Bias direction from a value: first character in "-NDMS" -1, in "+PALE" 1,
// else 0 (also `biasparse`).
std::int16_t biasvalue(const std::string& value);

// Keeps the current line of a keyword whose set-up comes after the
// specification has been read.
void recordline(SpecState& s, const KeywordCall& k);

}  // namespace kelvor
