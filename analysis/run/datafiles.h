#pragma once
// The data phase of the run driver: the data files of Data= one by one, and
// the pass over one source's data lines.
#include <string>

#include "analysis/run/phases.h"

namespace kelvor {

struct Analysis;
struct DataState;
struct SpecState;

// Takes the next name off the pending Data= list (names joined by "+", their
// quotes removed; the whole list is one name when the data follow in the
// specification); "" when none is left.
std::string nextdatafile(DataState& d, const SpecState& s);

// The data lines of the open source (file 3, at its first data line) into
// the observation store, with the counters of Table 2.
Flow readdatalines(Analysis& a);

// Where the current data line is read, as its errors name it: "Data line
// in " and the data file, the specification (in parentheses) when the data
// follow in it, or a converted file's row or case. `line` gets the line
// number to show, 0 for converted data.
std::string datalineplace(const Analysis& a, long long& line);
// The error report path of a data line: the line and its message, naming
// the source; then the halt path.
Flow refusedataline(Analysis& a, const std::string& rangecounttext = {});

}  // namespace kelvor
