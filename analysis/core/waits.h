#pragma once
// The starting of other programs.
#include <string>
#include <vector>

namespace kelvor {

namespace platform {
class StartedProcesses;
}

// Starts `program` with `args` in `folder` (the run's folder, so that the
// names in the arguments mean what they mean to the run) without waiting;
// records it in `started` when given, else leaves it to
// platform::collectended. A failure to start is ignored. A file
// with a ".htm" extension is opened with the desktop's default program.
void runprogram(const std::string& folder, const std::string& program, const std::vector<std::string>& args,
                platform::StartedProcesses* started, const std::string& filepath = {});

}  // namespace kelvor
