#pragma once
// Sheetlink, the spreadsheet builder (started by `runsheetlink`): the
// workbook names its files carry in line 1, and the hand-over of a table
// (codes 97 and 98) as a tab-separated work file.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/data/companions.h"

namespace kelvor {

struct Analysis;

// The workbook named by a dialog's chosen name: ".xls" added unless it ends
// in ".xls" or ".xlsx" (any case), and with `facet` > 0 the facet number
// inserted after its last point (results.xlsx, 2: results.2.xlsx).
std::string workbookname(const std::string& chosen, std::int32_t facet);

// The file Sheetlink really writes for a line-1 workbook name: a ".xls"
// request (any case) becomes ".xlsx".
std::string writtenworkbook(const std::string& workbook);

// Writes `lines` after the workbook line into a new temporary file (prefix
// `prefix`, ".txt") and starts sheetlink with `code` ("97" or "98") and "0".
// A batch run waits (at most `limitseconds`) for a code-97 start, so that the
// file is read before the temporary folder goes; a code-98 start goes on by
// itself. Returns the workbook's name as sheetlink writes it (the name the
// Edit menu lists), or "" when the file could not be written, the code-97
// workbook was not made or the run stopped.
std::string sheetlinkhandover(Analysis& a, const std::string& code, const std::string& prefix,
                              const std::string& workbook, const std::vector<std::string>& lines,
                              double limitseconds = 600);

}  // namespace kelvor
