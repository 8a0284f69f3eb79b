/*
 * Turns floats and doubles into text through std::to_chars, which ignores the locale.
 */
#include "tests/tools/graphs/lib/dumplines.h"

namespace kelvor::graphtest {

namespace {

template <typename T>
std::string shortest(T value) {
    // The longest double takes 24 characters, such as -2.2250738585072014e-308.
    char buffer[48];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string exact(double value) { return shortest(value); }
std::string exact(float value) { return shortest(value); }

}  // namespace kelvor::graphtest
