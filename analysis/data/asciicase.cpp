/*
 * Uppercases a text byte by byte in its own copy, keeping the length.
 */
#include "analysis/data/asciicase.h"

namespace kelvor {

char asciiupper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string asciiupper(std::string text) {
    for (char& c : text) c = asciiupper(c);
    return text;
}

}  // namespace kelvor
