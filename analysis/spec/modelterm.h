#pragma once
// The terms of a Models= statement and the element numbers and ranges that
// Labels= and the data lines write: their normalised text and their range.
#include <cstdint>
#include <string>

namespace kelvor {

struct ModelTables;

// Largest element number a term may name.
inline constexpr std::int32_t kLargestElement = 2147483646;

// What one term stands for.
struct ModelTerm {
    std::string normalised;  // "-", then one of "?" "$" "@" "#", the number or
                             // range low-high, then "B"; "X" stays "X"
    std::int32_t low = -1;   // -1 any element, -2 position ignored ("X")
    std::int32_t high = 0;   // set only when the term names elements
    bool hash = false;       // the term holds "#": one rating scale per element
};

// Normalises a term (already ASCII upper-cased). Returns 0, or 23 when a
// number in it is beyond 0..2147483646.
std::int16_t normaliseterm(const std::string& term, ModelTerm& result);

// The term of statement m at entered position f into the statement tables:
// termlow / termhigh at (m, f), and the statement's "#" flag. Returns 0, or 23
// on a bad number.
std::int16_t modelterm(ModelTables& t, std::int32_t m, std::int16_t f, std::string& normalised,
                       const std::string& term);

// A whole number 0 or above: the leading number of the text rounded (halves to
// even). 0 counts only when the text begins with a digit. Sets `errornumber` to
// 0, or to 23 for a negative value, no number, or one beyond the 32-bit range
// (which then gives 0).
std::int32_t posnumber(const std::string& text, std::int16_t& errornumber);

// True when the whole text (blanks around it aside) is one number: an
// optional sign, digits with at most one decimal point, an optional exponent
// written E or D. An empty text is not a number.
bool isnumbertext(const std::string& text);

// An element number or a range low-high ("_" is taken for "-" and is changed
// so in `text`). `error` receives 0 or 23; no other error number is touched.
void rangeparse(std::string& text, std::int32_t& first, std::int32_t& last, std::int16_t& error);

}  // namespace kelvor
