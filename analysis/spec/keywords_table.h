#pragma once
// The keyword table of the specification language: every keyword code 1..69
// with its name, the prefixes that reach it and its handler.
#include <array>
#include <cstdint>
#include <string>

namespace kelvor {

struct Analysis;

// What a handler is told about the line it acts on; the values are in
// `a.spec.fields` (1..`a.spec.splitlast`).
struct KeywordCall {
    std::int16_t code = 0;
    std::int16_t inverse = 0;  // -1 for Centered and Negative
    std::string keyword;       // field 0 upper-cased
};

// Returns false to refuse the line (the error number it set, or 1).
using KeywordHandler = bool (*)(Analysis&, KeywordCall&);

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
