#pragma once
// The Rating (or partial credit) scale= definitions back from their scratch file.
#include <array>
#include <string>
#include <vector>

#include "analysis/spec/modeltables.h"
#include "analysis/state/arrays.h"

namespace kelvor {

class FailureSink;
class FileSink;
class SpecFiles;
class TextFiles;

// Splits one scratch-file record at its end characters (codes 1 to 6) into the
// columns of a definition: name, code, options, extra, recodes, categories go
// to columns 0, 1, 2, 4, 5 and 3. A piece whose end character is missing runs
// to the end of the record; the pieces after it are empty.
std::array<std::string, kScaleColumns> scalerecord(const std::string& line);

// Writes the `records` that the Rating (or partial credit) scale= keyword
// made, one line per definition in the order of the specification, to the
// rating-scale scratch file (file 18), naming it first. False when it cannot
// be opened.
bool scalelines(const std::vector<std::string>& records, ModelTables& t, FileSink& files);

// Reads definitions 0..nratingscales from `scalesfile` (file 18, read through
// `text`) into `ratingscales`. False when it cannot be opened or is shorter
// than the definitions counted (an internal failure to `failures`).
bool scalefileread(const ModelTables& t, ModelArrays& m, TextFiles& text, SpecFiles& files, FailureSink& failures);

}  // namespace kelvor
