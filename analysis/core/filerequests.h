#pragma once
// Input-file checks and file-name requests: names made absolute, asked for
// when missing (never in batch mode), input formats the text reader cannot
// read refused, and every failure shown as a line that names the file.
#include <cstdint>
#include <string>

namespace kelvor {

struct Analysis;
class ReportSink;

// Opens `path` as file `n`: for output (mode other than "in"), or for input
// through the text reader after checking its first line: RTF, UTF-16 and a
// broken UTF-8 mark give error 44 and the red line kind + " file - " + path +
// " - has " + format + " format. Please re-format."; the file is then closed.
// A failure to open leaves the negated system error number pending.
void opencheck(Analysis& a, const std::string& path, const std::string& kind, int n, const std::string& mode);

// Confirms a file name: trimmed and unquoted, made absolute, asked for in a
// dialog when missing or when `ask` is "Y" (never in batch mode), then opened
// as file `n` (0: not opened). Batch mode: a missing file is error 52; an
// output that is one of the run's input files is error 37. A cancelled
// dialog is error -1 unless `cancelanswer` is "N". On the batch road `kind`
// becomes the package word ("Excel", "STATA", "SPSS", "SAS", "R") that the
// path's extension names.
void filenameask(Analysis& a, std::string& name, std::string& kind, const std::string& mode, int n,
                 const std::string& cancelanswer, const std::string& ask, int helpcontext,
                 const std::string& defaulttype);

// Why a data file (found at `path`, named `name` in Data=) cannot be read
// as text: it is a file of another kind by its first bytes (an SPSS
// portable file, a SAS transport file, any binary file), said in one
// sentence with what to do; "" when it may be read. Files converted by
// their ending (.sav, .dta, .xlsx, ...) are the converter's to judge.
std::string datafilerefusal(const std::string& path, const std::string& name);

// The absolute path of the existing input file `name` (relative to the run's
// `folder`), "" after a red line naming the file when it cannot be had;
// `size` gets its length.
void fullpath(ReportSink& report, const std::string& folder, const std::string& name, std::string& path,
              std::int64_t& size);
// The absolute path of an existing file, else "".
void existingpath(const std::string& folder, const std::string& name, std::string& path);

// The dialog's file-type list for a default type ("txt", "htm", or a pattern).
std::string dialogfilter(const std::string& defaulttype);

}  // namespace kelvor
