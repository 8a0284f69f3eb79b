#pragma once
// Plain number text of a single-precision value, for the specification
// messages. A stand-in until the shared number texts offer a single-precision
// form; it follows the same rules: the shortest text of at most 7 significant
// digits, a leading blank unless negative, no 0 before the point (" .5"),
// E notation below 1E-04 and from 1E+07 (" 1E-05", " 1.5E+07").
#include <string>

namespace kelvor {

std::string plainsingletext(float value);

}  // namespace kelvor
