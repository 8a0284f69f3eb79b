#pragma once
// What the output files read from their selection and separator texts.
#include <cstddef>
#include <string>

namespace kelvor {

// Whether character `position` (from 1) of the selection text is "Y".
inline bool flagat(const std::string& flags, int position) {
    return position >= 1 && static_cast<std::size_t>(position) <= flags.size() &&
           flags[static_cast<std::size_t>(position - 1)] == 'Y';
}

// Whether the separator asks for fixed-width fields (none, or a blank).
inline bool fixedfields(const std::string& separator) { return separator.empty() || separator == " "; }

}  // namespace kelvor
