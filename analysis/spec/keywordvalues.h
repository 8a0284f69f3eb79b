#pragma once
// The value rules the keyword handlers share: values by number, first
// letters, numbers through the value arithmetic, whole numbers checked
// before they are converted, and the records kept for later set-up steps.
#include <cstdint>
#include <string>

namespace kelvor {

struct Analysis;
struct KeywordCall;

// Value n of the current line (field n); empty when absent.
const std::string& specvalue(const Analysis& a, std::int32_t n);
// The first character of value n upper-cased; a blank for an empty value.
char firstletter(const Analysis& a, std::int32_t n);
// Values 1..splitlast joined by "," (empty values included).
std::string joinedvalues(const Analysis& a);

// The number a value text denotes. When the text cannot be evaluated, shows
// "VLCOMPUTE: " and the text, sets error 1 and returns false.
bool specnumber(Analysis& a, const std::string& text, float& result);

// `v` rounded (halves to even) when the result lies in low..high; otherwise
// false, and nothing is converted.
bool wholenumber(float v, long long low, long long high, long long& result);

// Bias direction from a value: first character in "-NDMS" -1, in "+PALE" 1,
// else 0 (also `biasparse`).
std::int16_t biasvalue(const std::string& value);

// Keeps the current line of a keyword whose set-up comes after the
// specification has been read.
void recordline(Analysis& a, const KeywordCall& k);


}  // namespace kelvor
