#pragma once
// The one line of a refused data file: the file, what it is, and how to
// save it in a form that is read. Every reader says its refusals so.
#include <string>

namespace kelvor::kelinput {

// What a data file of the package keyword is: "an SPSS data file (.sav)".
std::string packagefilekind(const std::string& package);
// How to save the data again in the package's readable form, as a sentence.
std::string saveagain(const std::string& package);

// A file that is not one of the package's files, told by its first bytes:
// empty, a text file, another package's file, or of no known kind.
std::string notpackagefile(const std::string& path, const std::string& package);
// A file of the package that ends before its data do: `where` says where.
std::string cutshort(const std::string& path, const std::string& package, const std::string& where);
// A file of the package that cannot be read, for `reason`.
std::string unreadable(const std::string& path, const std::string& package, const std::string& reason);

}  // namespace kelvor::kelinput
