#pragma once
// A line in the report's own form (box codes as the table format asks, HTML
// for a webpage report, the report box in screen mode), written without
// handling a failure: the report line (reportfile.h) and the message box,
// which the failure path itself uses, build on it.
#include <string>

namespace kelvor {

struct Analysis;

// The line and CR LF appended to the report file, when one is open; false
// when the file could not take it.
bool writereport(Analysis& a, const std::string& line);
// One line to the report as `reportline` writes it; false when the report
// file could not take it.
bool putreportline(Analysis& a, const std::string& line);

}  // namespace kelvor
