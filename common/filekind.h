#pragma once
// What a file is by its first bytes, for refusals that tell the user what
// they gave: a data file of another package, a workbook, an R file.
#include <cstddef>
#include <string>
#include <string_view>

namespace kelvor {

// The first bytes of a file that `filekindof` needs to look at.
inline constexpr std::size_t kFileKindHead = 1024;

// The kind of file the head shows, as a phrase that follows "is" or "looks
// like" ("an SPSS data file (.sav)"); "" when the bytes say nothing known.
std::string filekindof(std::string_view head);

// The first kFileKindHead bytes of the file ("" when it cannot be read).
std::string filehead(const std::string& path);

}  // namespace kelvor
