#pragma once
// The child program that the data phase starts and waits for: the converter
// kelinput, which turns spreadsheet and statistics-package data files into
// tab-separated text. It starts from a path and an argument vector, never a
// shell.
#include <cstdint>
#include <string>

#include "common/platform/process.h"

namespace kelvor {

struct Analysis;
struct DataState;

// The folder the program runs from (where its companion programs are),
// found on first use and kept in the run's `programfolder`.
std::string programfolderof(std::string& programfolder);

// A workbook name's worksheet suffix, "book.xlsx(2)": removed from `name`,
// its number returned (1 when there is none or it is out of range).
std::int32_t splitworksheet(std::string& name);
// An Excel data file (".xls", ".xlsx", optionally followed by a worksheet
// number in parentheses) through `dataconvert`; on success `name` becomes the
// converted text file.
void excelconvert(Analysis& a, std::string& name);
// A package data file of kind `package` ("Excel", "STATA", "SPSS", "SAS",
// "R") converted by kelinput; on success `name` becomes the converted file,
// otherwise error 58 (with the name as `specline`) or the converter's error.
void dataconvert(Analysis& a, std::string& name, const std::string& package, const std::string& pattern,
                 std::int32_t worksheet);
// The comment lines (";") that head a converted text file.
std::int64_t commentlines(const std::string& path);
// Line `line` of the converted text named as the user knows it: "row 1 of
// t.xlsx, sheet 1", or "case 3 of survey.dta".
std::string convertedplace(const DataState& d, std::int64_t line);
// Our own line for a conversion that failed without kelinput's reason:
// how kelinput ended (a signal, an exit status, no data written).
std::string convertfailure(const std::string& name, const platform::ProcessResult& ended);
// The converter's reason for refusing a file: its first line marked
// "kelinput - ", without the mark; "" when there is none.
std::string converterrefusal(const std::string& messages);

// The request lines of kelinput, each ended by CR LF.
std::string kelinputrequest(const std::string& package, const std::string& path, const std::string& helpfile,
                            std::int32_t worksheet);

}  // namespace kelvor
