#pragma once
// Plain number text: the one place where numbers become text in the suite's
// standard form. A value that is not negative gets a leading blank, a negative
// one its "-"; a size below 1 has no 0 before the point (" .5", "-.25"); single
// values keep at most 7 significant digits and double values at most 15; very
// large or very small values are written as mantissa, "E", sign and at least
// two exponent digits (" 1E-05", " 1.234567E-02").
#include <concepts>
#include <string>

namespace kelvor {

// A whole number: " 12", "-3".
std::string numbertext(long long value);

// Every other whole type goes through the long long form, so that an int never
// picks the float or double form by accident.
template <std::integral T>
std::string numbertext(T value) {
    return numbertext(static_cast<long long>(value));
}

// A single-precision value, at most 7 significant digits: 1/3 gives " .3333333".
std::string numbertext(float value);
// A double-precision value, at most 15 significant digits.
std::string numbertext(double value);

// The leading number of a text, read the way numbers are read everywhere in
// the suite: blanks and tabs are passed over, an optional sign, digits with at
// most one decimal point, and an exponent written E or D with an optional sign;
// reading stops at the first character that cannot continue the number. A text
// that does not begin with a number gives 0. Locale-independent.
double leadingnumber(const std::string& text, bool* found = nullptr);

// The shortest fixed-point text (no exponent, "." as the point) that reads
// back as the same value in its own precision: 0.1f gives "0.1", 1e-05
// "0.00001", -0.0 "0". An infinity or NaN gives "".
std::string shortestfixed(double value);
std::string shortestfixed(float value);

// The value with exactly `decimals` decimals when that text reads back as
// the same double ("3.50" for 3.5 with 2), else its shortest fixed text
// (1.5 with 0 decimals gives "1.5", not "2"): a print format never changes
// a value. A value that rounds to zero has no sign.
std::string fixedkeepingvalue(double value, int decimals);

}  // namespace kelvor
