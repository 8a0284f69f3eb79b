#pragma once
// Short number texts for table and file writers: whole numbers as they are,
// one, two or four decimals, tiny values without exponent. Pure routines.
#include <cstdint>
#include <string>

namespace kelvor {

// A whole value as its number text without the leading blank ("3"); any other
// value as `onedecimal` (" 2.2"). (Known elsewhere as `numbertext`; renamed so
// that it cannot be mistaken for the plain number text.)
std::string wholeoronedecimal(double value);

// One decimal, cut not rounded after adding 0.49999 to the tenths, so a value
// halfway between two tenths goes down: 2.25 gives " 2.2", 2.26 gives " 2.3".
// Keeps the leading blank; a value whose text would need an exponent gives ".0".
std::string onedecimal(double value);

// `decimals` decimals, rounded as the report's columns round (halves up on
// the size, `roundedmagnitude`), leading blanks removed: 0.05
// gives ".05", -0.05 "-.05", 5 with 0 decimals "5.". A size above 1000000 (or
// one whose scaled value does not fit 32 bits) shows question marks: "?.??".
std::string decimalstext(float value, std::int16_t decimals);
std::string twodecimals(float value);
std::string fourdecimals(float value);

// The plain number text without its leading blank, except that a tiny value
// that would need a negative exponent is written in fixed notation through
// value + 1: 1.234E-05 gives "0.000012".
std::string plainnumber(float value);

}  // namespace kelvor
