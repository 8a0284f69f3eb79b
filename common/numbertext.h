#pragma once
// Plain number text: the one place where numbers become text in the suite's
// standard form (leading blank for values that are not negative).
#include <string>

namespace kelvor {

// A whole number: " 12", "-3".
std::string numbertext(long long value);

}  // namespace kelvor
