#pragma once
// Small numeric routines shared by the table writers and the specification
// reader. Pure routines.
#include <cstdint>
#include <string>

namespace kelvor {

// The whole number a specification value gives, with the verdict left in
// `errornumber` (0 none): the leading number of the text, its sign dropped;
// 22 when it is 0 and the text holds no "0"; 2 when it is above `limit` (the
// result is then 0); 28 when it was not whole (the result is rounded, halves to
// even). A value beyond the 16-bit range also gives 2 and 0.
std::int16_t textinteger(const std::string& text, double limit, std::int16_t& errornumber);

// The larger of two singles; b when they are equal.
float maxof(float a, float b);

// The value, or 1E-9 when it is below that or not a number (for divisors).
double nonzerodouble(double value);
float nonzerosingle(float value);

void swapsingle(float& a, float& b);

}  // namespace kelvor
