#pragma once
// The report line: every table, message and status line of a run leaves
// through here, to the report file or, in screen mode, to the main window.
#include <string>

#include "analysis/core/boxcodes.h"
#include "analysis/core/screenwriters.h"

namespace kelvor {

struct Analysis;

// One line to the report: nothing while `reporton` is "N" or the run stops;
// box codes as the table format asks (ASCII "Y", HTML "W", else code page
// 437), blanks for them when Box show is not "Y".
void reportline(Analysis& a, const std::string& line);
// The line and CR LF appended to the report file, when one is open. A write
// that fails stops the run with a message naming the file.
void appendreport(Analysis& a, const std::string& line);

// The HTML form of a line for the current report file.
void boxhtml(Analysis& a, const std::string& line, std::string& html);
// The frame line of `picture` in the current table format.
void frameline(Analysis& a, const std::string& picture, const std::string& position,
               int tablecode, std::string& result);

// The title block of the current table: an empty line, the title (a "^"
// starts a new page), the table heading and ".", an empty line.
void tabletitle(Analysis& a);
// The table heading as a status line, then the title block.
void tableheading(Analysis& a);

// Table 1's " Messages:" block: the warnings held so far, each once, then an
// empty line. From here on warnings go straight to the report.
void writeheldmessages(Analysis& a);

// Opens `path` as the report file (as a table file: the format follows its
// extension). False, with error 50 pending, when it cannot be opened.
bool openreport(Analysis& a, const std::string& path);
void closereport(Analysis& a);

}  // namespace kelvor
