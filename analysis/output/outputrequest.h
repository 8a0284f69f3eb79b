#pragma once
// An output request as a value: what to write, in which kind of file, where,
// and the choices of the form that asked for it. The request forms of the
// window and Scorefile=, Residualfile= and Graphfile= at the end of a run
// build one each and hand it to `carryout`, the one place that knows how each
// kind is made (a workbook through sheetlink, an SPSS file through statport,
// an R workspace through R, a webpage, or plain text).
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/bias/biasstate.h"

namespace kelvor {

struct Analysis;

enum class RequestWhat { table, score, residual, graph, anchor, simulated, subsets, quillmar, settings };
enum class RequestKind { text, webpage, rdata, spreadsheet, spss };
// The form a request hands the score and residual writers.
enum class WriterForm {
    byname,        // a form's file: the workbook form when the name is a workbook's
    scorefile,     // the end-of-run score file
    residualfile,  // the end-of-run residual file
    temporary,     // a temporary file
};

// One file of a per-facet request.
struct FacetFile {
    std::int32_t facet = 0;
    std::string path;
};

struct OutputRequest {
    RequestWhat what = RequestWhat::table;
    RequestKind kind = RequestKind::text;
    // The file. For the text kind of a table or a file in specification form
    // the caller has opened it already; "" writes to the screen.
    std::string path;
    // Scorefile=, Residualfile= or Graphfile= at the end of a run: sheetlink
    // writes the workbook while the run waits for it, R is not opened after
    // its workspace, and the names are those of the setting.
    bool endofrun = false;

    // The choices of the form.
    std::int32_t table = 0;                             // 4 to 8, or 12 for the bias/interaction tables
    std::string codes;                                  // a table's codes, the anchor flag, the Quillmar letters
    std::string anchordata, anchorcurrent;              // the anchor file's data and current-settings texts
    std::string facets;                                 // score: "1" at the place of each chosen facet
    std::vector<FacetFile> files;                       // score text, spreadsheet and R kinds: one file per facet
    std::int32_t responses = 0;                         // residual: the response selection (see residualselected)
    WriterForm form = WriterForm::byname;               // the score and residual writers' form
    std::vector<std::int16_t> rowfacets, columnfacets;  // Quillmar
    BiasSelection bias;                                 // table 12
    std::string workprefix;                             // the work file's prefix, where the kind needs one
};

// A file the request wrote: its path and its Edit-menu kind, or an empty kind
// for a webpage that goes to the desktop.
struct WrittenFile {
    std::string path, kind;
};

// Carries the request out. Returns the files written, in order, up to the
// first failure or stop (the error stays pending in the run).
std::vector<WrittenFile> carryout(Analysis& a, const OutputRequest& r);

}  // namespace kelvor
