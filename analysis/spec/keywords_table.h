#pragma once
// The keyword table of the specification language: every keyword code 1..69
// with its name, the prefixes that reach it and its handler.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

struct SpecState;
struct SpecSteps;

// The line a handler acts on: its keyword, its values (`fields`
// 1..`splitlast` of the split line) and the refusal the handler gives.
struct KeywordCall {
    std::int16_t code = 0;
    std::int16_t inverse = 0;         // -1 for Centered and Negative
    std::string keyword;              // field 0 upper-cased
    const SpecState* line = nullptr;  // the split line
    std::int16_t refusal = 0;         // the error number of a refused line; 0 gives error 1

    // Value n (field n); empty when absent.
    const std::string& value(std::int32_t n) const;
    // The first character of value n upper-cased; a blank for an empty value.
    char firstletter(std::int32_t n) const;
    // Values 1..last joined by "," (empty values included).
    std::string joined() const;
    // The number of the last value (`splitlast`).
    std::int32_t last() const;
    const std::vector<std::string>& fields() const;
    // Refuses the line with error `error`.
    bool refuse(std::int16_t error) {
        refusal = error;
        return false;
    }
};

// Every entry's handler has this shape; each handler itself takes only the
// parts it reads and writes, and the table hands them over from the steps'
// parts. Returns false to refuse the line.
using KeywordHandler = bool (*)(SpecSteps&, KeywordCall&);

struct KeywordEntry {
    std::int16_t code;
    const char* name;
    // Blank-separated three- and two-letter prefixes that reach the code besides
    // its letter (codes 1..26); and those that reach it with the inverse sense.
    const char* prefixes;
    const char* inverseprefixes;
    KeywordHandler handler;
};

inline constexpr int kKeywordCodes = 69;

const std::array<KeywordEntry, kKeywordCodes>& keywordtable();
// The entry of a code 1..69.
const KeywordEntry& keywordentry(int code);

}  // namespace kelvor
