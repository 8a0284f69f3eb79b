#pragma once
// Tables=: one character per table, a "0" at position k switches Table k off.
#include <string>

namespace kelvor {

// Whether Table k (1-based) is written; every table is on past the setting's end.
inline bool tableon(const std::string& tables, int k) {
    return k < 1 || static_cast<std::size_t>(k) > tables.size() || tables[static_cast<std::size_t>(k) - 1] != '0';
}

}  // namespace kelvor
