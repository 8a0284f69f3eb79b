#pragma once
// The run driver: one whole analysis from the defaults to the last table.
#include <string>
#include <vector>

namespace kelvor {

struct Analysis;

// How a run left the driver; main() turns it into the exit status.
enum class RunEnd {
    normal,   // the end-of-run steps after a complete run (or no specification in batch)
    halted,   // "Execution halted" after a refused specification, data line or file
    stopped,  // a stop request, the problem stop or an unexpected error
    direct,   // a direct return from the output-file steps
};

int exitstatus(RunEnd end);

// Runs one analysis with the command-line arguments (without the program name).
RunEnd runanalysis(Analysis& a, const std::vector<std::string>& args);

}  // namespace kelvor
