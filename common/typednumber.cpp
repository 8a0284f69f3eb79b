#include "common/typednumber.h"

#include <cmath>
#include <limits>
#include <locale>
#include <stdexcept>

#include "common/numbertext.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

// Hexadecimal or octal digits after "&H" or "&O"; the sum is held below the
// largest double so that range checks refuse it instead of meeting infinity.
double radixnumber(const std::string& text, std::size_t from, int radix) {
    double value = 0;
    for (std::size_t k = from; k < text.size(); ++k) {
        const char c = asciiupper(text[k]);
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (radix == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0 || digit >= radix) break;
        if (value < 1e300) value = value * radix + digit;
    }
    return value;
}

}  // namespace

double valuenumber(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\n");
    if (first == std::string::npos) return 0;
    if (text[first] == '&' && first + 1 < text.size()) {
        const char radix = asciiupper(text[first + 1]);
        if (radix == 'H') return radixnumber(text, first + 2, 16);
        if (radix == 'O') return radixnumber(text, first + 2, 8);
    }
    if (text.find('\n') == std::string::npos) return leadingnumber(text);
    std::string joined;
    for (char c : text)
        if (c != '\n') joined += c;
    return leadingnumber(joined);
}

NumberSeparators separatorsof(const std::string& localename) {
    NumberSeparators separators;
    try {
        const std::locale named(localename.c_str());
        const auto& punctuation = std::use_facet<std::numpunct<char>>(named);
        separators.decimal = punctuation.decimal_point();
        // Without grouping a locale's separator is never written, so not read.
        if (!punctuation.grouping().empty() && punctuation.thousands_sep() != separators.decimal)
            separators.thousands = punctuation.thousands_sep();
    } catch (const std::runtime_error&) {
        // A locale that is not installed: the plain conventions.
    }
    return separators;
}

double readtypednumber(const std::string& text, const NumberSeparators& separators, bool* found) {
    std::string plain;
    plain.reserve(text.size());
    for (char c : text) {
        if (separators.thousands != '\0' && c == separators.thousands) continue;
        plain += c == separators.decimal ? '.' : c;
    }
    bool digits = false;
    const double value = leadingnumber(plain, &digits);
    // The reader holds a number too large for a double at the largest one: a
    // value that is not finite, which counts as no number.
    const bool held = digits && std::isfinite(value) && std::fabs(value) != std::numeric_limits<double>::max();
    if (found != nullptr) *found = held;
    return held ? value : 0;
}

}  // namespace kelvor
