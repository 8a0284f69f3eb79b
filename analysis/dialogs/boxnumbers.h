#pragma once
// Numbers typed into dialog boxes: the leading number of the text (0 when it
// holds none), never a message; whole numbers range-checked before they are
// converted.
#include <cstdint>
#include <string>

namespace kelvor {

// The leading number of a box's text; 0 when the text holds none.
double boxnumber(const std::string& text);
// `value` rounded to a whole number, halves to even.
double roundeven(double value);
// `value` rounded halves to even and held to lowest..highest.
std::int32_t boxwhole(double value, std::int32_t lowest, std::int32_t highest);
// The shortest decimal text of `value` without a leading blank: 1.5, .5, -2, 0.
std::string shorttext(double value);

}  // namespace kelvor
