#pragma once
// From a keyword to its code: the first letter, refined by the first three
// and then the first two letters. The language has no reserved words.
#include <cstdint>
#include <string>

namespace kelvor {

struct KeywordCode {
    std::int16_t code = 0;     // 1..69; 0 when the keyword does not begin with A-Z
    std::int16_t inverse = 0;  // -1: the inverse sense of the code's keyword
};

// `keyword` is already upper-cased (asciiupper).
KeywordCode keywordcode(const std::string& keyword);

}  // namespace kelvor
