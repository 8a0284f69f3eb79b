#pragma once
// Names of the output files the run writes per facet, and the kind of file
// an output name asks for.
#include <cstdint>
#include <string>

namespace kelvor {

enum class OutputKind { spreadsheet, spss, rdata, text };

// The kind of an output name, by its last characters in any case: ".xls" or
// ".xlsx" a spreadsheet, ".sav" an SPSS file, ".rda" or ".rdata" an R data
// file, anything else plain text.
OutputKind outputkind(const std::string& name);

// `extension` (with its dot) appended to a name without one.
void defaultextension(std::string& name, const std::string& extension);

// The name of facet `facet`'s file: the name up to and including the dot of
// its extension, the facet number, then the dot and the extension again
// (scores.xls gives scores.1.xls). A name without extension gets the facet
// number after a dot at its end.
std::string perfacetname(const std::string& name, std::int32_t facet);

// The Edit-menu kinds of a facet's score file.
std::string scorekind(std::int32_t facet);       // "Score File (2)"
std::string excelscorekind(std::int32_t facet);  // "Excel Score 2 output file"

}  // namespace kelvor
