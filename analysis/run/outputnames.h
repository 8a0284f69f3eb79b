#pragma once
// Names of the output files written after the estimation: the kind a name
// asks for, the per-facet name of a score file, and the bias selections of
// the Model= statements.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

struct ModelArrays;

enum class OutputKind {
    text,         // written directly
    spreadsheet,  // ".xls", ".xlsx": a work file for the spreadsheet builder
    spss,         // ".sav"
    rdata,        // ".rda", ".rdata"
};

// The kind by the end of the name, in any case.
OutputKind outputkind(const std::string& name);

// A relative name (no "/") with the current folder before it.
std::string absoluteoutput(const std::string& name, const std::string& currentfolder);

// When the name has no extension, `extension` (".txt") is appended to it.
void defaultextension(std::string& name, const std::string& extension);

// The name with the facet number inserted after the extension's dot:
// scores.xls and facet 1 give scores.1.xls.
std::string facetfilename(const std::string& name, std::int32_t facet);

// The facets of each distinct bias selection: per Model= statement the
// facets of its "B" terms, each once and in ascending order; a statement
// with the same "B" positions as an earlier one, or with fewer than two
// facets, gives none.
std::vector<std::vector<std::int16_t>> biasselections(const ModelArrays& m);

}  // namespace kelvor
