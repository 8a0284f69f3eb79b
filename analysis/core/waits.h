#pragma once
// The starting of other programs.
#include <string>
#include <vector>

namespace kelvor {

struct Analysis;

// Starts `program` with `args` without waiting; records it in the
// started-process list when `record` is set. A failure to start is ignored.
// A file with a ".htm" extension is opened with the desktop's default program.
void runprogram(Analysis& a, const std::string& program, const std::vector<std::string>& args,
                bool record, const std::string& filepath = {});

}  // namespace kelvor
