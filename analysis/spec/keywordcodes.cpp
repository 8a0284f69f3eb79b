/*
 * Turns a keyword into its code through the prefix lists of the keyword table, trying the first
 * three characters and then the first two. If neither is listed, the code is the place of the
 * first letter in the alphabet, 1 for A. The keyword must come in capitals: an empty one, or one
 * that does not begin with A to Z, gets the default result.
 */
#include "analysis/spec/keywordcodes.h"

#include <string_view>

#include "analysis/spec/keywords_table.h"

namespace kelvor {

namespace {

// Whether the blank-separated list holds `prefix`.
bool listholds(std::string_view list, std::string_view prefix) {
    while (!list.empty()) {
        std::size_t blank = list.find(' ');
        std::string_view item = list.substr(0, blank);
        if (item == prefix) return true;
        if (blank == std::string_view::npos) break;
        list.remove_prefix(blank + 1);
    }
    return false;
}

// The code whose prefixes hold the first `length` characters of the keyword.
bool prefixcode(const std::string& keyword, std::size_t length, KeywordCode& result) {
    if (keyword.size() < length) return false;
    std::string_view prefix(keyword.data(), length);
    for (const KeywordEntry& e : keywordtable()) {
        if (listholds(e.prefixes, prefix)) {
            result.code = e.code;
            return true;
        }
        if (listholds(e.inverseprefixes, prefix)) {
            result.code = e.code;
            result.inverse = -1;
            return true;
        }
    }
    return false;
}

}  // namespace

KeywordCode keywordcode(const std::string& keyword) {
    KeywordCode result;
    if (keyword.empty() || keyword[0] < 'A' || keyword[0] > 'Z') return result;
    result.code = static_cast<std::int16_t>(keyword[0] - 'A' + 1);
    // Three characters go first, so that a longer prefix wins over a two-character one in another
    // entry.
    if (prefixcode(keyword, 3, result)) return result;
    prefixcode(keyword, 2, result);
    return result;
}

}  // namespace kelvor
