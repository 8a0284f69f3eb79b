#pragma once
// Numbers the user types into a program's boxes. Two readings: the suite's
// locale-free one with the "&H" and "&O" forms of whole numbers, and the one
// that follows the user's decimal point and thousands separator.
#include <string>

namespace kelvor {

// The leading number of a typed value: blanks, tabs and line feeds skipped
// wherever they stand, an optional sign, digits with one point, an exponent
// written E or D; "&H" and "&O" read hexadecimal and octal digits. A text
// without a leading number reads as 0; one too large for a double reads as
// the largest double of its sign, so that range checks refuse it.
double valuenumber(const std::string& text);

// The user's decimal point and thousands separator (none when the locale
// groups no digits).
struct NumberSeparators {
    char decimal = '.';
    char thousands = '\0';
};
// The conventions of a named locale ("" the user's own, from LC_ALL, LC_NUMERIC
// and LANG); the plain "." without grouping when it is not installed.
NumberSeparators separatorsof(const std::string& localename);
inline NumberSeparators userseparators() { return separatorsof(""); }

// A typed value: the thousands separator dropped everywhere, the decimal
// separator read as the point, then the leading number. Text that does not
// begin with a number, and a number too large to hold ("1e999"), read as 0;
// `found` (when given) says whether a number was read.
double readtypednumber(const std::string& text, const NumberSeparators& separators, bool* found = nullptr);

}  // namespace kelvor
