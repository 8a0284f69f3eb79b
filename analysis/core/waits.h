#pragma once
// Timed waits and the starting of other programs.
#include <string>
#include <vector>

namespace kelvor {

struct Analysis;

// Waits up to `seconds` or until window input arrives, then polls the keys.
// Without a timer (`notimer`) it only polls. While `cancelled` is set it
// keeps polling until the run stops, so that the close request is served.
void waitseconds(Analysis& a, double seconds);

// Starts `program` with `args` without waiting; records it in the
// started-process list when `record` is set. A failure to start is ignored.
// A file with a ".htm" extension is opened with the desktop's default program.
void runprogram(Analysis& a, const std::string& program, const std::vector<std::string>& args,
                bool record, const std::string& filepath = {});

}  // namespace kelvor
