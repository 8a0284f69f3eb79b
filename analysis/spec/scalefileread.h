#pragma once
// The Rating (or partial credit) scale= definitions back from their scratch file.
#include <string>
#include <array>

#include "analysis/spec/modeltables.h"

namespace kelvor {

struct Analysis;

// Splits one scratch-file record at its end characters (codes 1 to 6) into the
// columns of a definition: name, code, options, extra, recodes, categories go
// to columns 0, 1, 2, 4, 5 and 3. A piece whose end character is missing runs
// to the end of the record; the pieces after it are empty.
std::array<std::string, kScaleColumns> scalerecord(const std::string& line);

// Reads definitions 0..nratingscales from `scalesfile` (file 18) into
// `ratingscales`.
void scalefileread(Analysis& a);

}  // namespace kelvor
