#pragma once
// The Models= statements after the specification: the scratch file that the
// Models= keyword fills is read back into the statement tables.
#include <string>

namespace kelvor {

struct Analysis;

// Field separator of the scratch-file lines of Models= (code 1).
inline constexpr char kFieldEnd = '\x01';

// The path of a scratch file of the run, made in the run's private temporary
// folder on first use. False, with the run stopped, when it cannot be made.
bool scratchpath(Analysis& a, std::string& path, const std::string& prefix);

// Appends one line to a scratch file. False, with the run stopped and the path
// named, when the write fails.
bool appendscratchline(Analysis& a, const std::string& path, const std::string& line);

// The Models= statements into the statement tables (modelfields, termlow,
// termhigh, modelhash, modelsignrow, modelsigns, rangeallowed). With no
// statement at all, the default statement "?" at every position, scale "D",
// weight 1. On a bad term `errornumber` is set and `specline` shows the term
// and its statement.
void modelsetup(Analysis& a);

}  // namespace kelvor
