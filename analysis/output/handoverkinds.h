#pragma once
// Scorefile=, Graphfile= and Residualfile= at the end of a run, by the kind
// the name asks for: a workbook through sheetlink (code 97), an SPSS file
// through statport, an R workspace through R, or plain text.
//
// The score and residual tables come from their own writers, handed in here
// so that this dispatch stays the one place of the kinds: each gives the
// table's lines (heading first) for a facet (0 for residuals), a form
// ("Excel", "Rstat" or " ") and a field separator, and the SPSS rows in the
// order of the variables of statportfile.h.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/output/statportfile.h"

namespace kelvor {

struct Analysis;

struct TableWriter {
    // The table's lines for a facet (scores) or a response selection
    // (residuals: 0 the file's own choice, 3 all responses).
    std::function<std::vector<std::string>(Analysis&, std::int32_t which, const std::string& form,
                                           const std::string& separator)>
        lines;
    // The SPSS variables and rows.
    std::function<std::vector<StatportVariable>(Analysis&)> spssvariables;
    std::function<std::vector<std::vector<std::string>>(Analysis&)> spssrows;
    // The text kind written straight to its file, line by line, so that a
    // large table is never held whole (for a facet, or the file's own
    // response selection 0). Without it the text kind writes `lines`.
    std::function<void(Analysis&, std::int32_t which, const std::string& path)> textfile;
};

// Graphfile= (name already absolute) by its kind.
void graphfilekinds(Analysis& a);

// The files Scorefile= `setting` writes, as named: one SPSS file, or one
// file per facet with a label (a workbook's ".xlsx" name).
std::vector<std::string> scorefilenames(const Analysis& a, const std::string& setting);

// Scorefile= by its kind: one workbook, R workspace or text file per facet
// with a label; one SPSS file for all facets.
void scorefilekinds(Analysis& a, const TableWriter& scoresout);

// Residualfile= (name already absolute) by its kind.
void residualfilekinds(Analysis& a, const TableWriter& residualsout);

}  // namespace kelvor
