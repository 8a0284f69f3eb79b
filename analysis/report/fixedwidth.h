#pragma once
// Fixed-width numbers for table columns, and the two rounding routines table
// code uses with them. Pure routines: no report or file includes.
#include <cstdint>
#include <string>

namespace kelvor {

// `value` in exactly |width| characters with |decimals| decimals, rounded half
// up on the magnitude of the scaled value. No 0 before the point (.05), no
// minus sign on a value that rounds to zero. A number too wide for the column
// is cut: when only decimals are lost the kept characters stand; when digits
// before the point are lost the end becomes "E" and the count of dropped digits
// (123456 in 3 columns is "1E5"), or "*" in a column of 1 or 2.
// A width of 0 with 0 decimals gives "".
std::string fixeddouble(double value, int width, int decimals);
// The digits every printed number shows: |value| x 10^decimals rounded half up
// (so 3.125 with 2 decimals gives 313). The report's columns and every output
// file that writes a value to a number of decimals round through it, so that a
// value reads the same in each; not a number or infinity stays as it is.
double roundedmagnitude(double value, int decimals);
std::string fixedsingle(float value, int width, int decimals);
std::string fixedinteger(std::int16_t value, int width, int decimals);

// Half away from zero (the sum held as a single), held to -32760..32760.
std::int16_t roundinteger(float value);
// Half away from zero in double precision, held to the 32-bit range.
std::int32_t roundlong(double value);

}  // namespace kelvor
