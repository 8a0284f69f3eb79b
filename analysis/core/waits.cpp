/*
 * Starts either the desktop's opener or the given program in the run's folder, then hands the
 * child process on to be collected later.
 */
#include "analysis/core/waits.h"

#include "common/platform/process.h"
#include "common/textutil.h"

namespace kelvor {

void runprogram(const std::string& folder, const std::string& program, const std::vector<std::string>& args,
                platform::StartedProcesses* started, const std::string& filepath) {
    std::string ext;
    // Takes four characters from the last dot, so "report.html" gives ".htm" and matches below.
    if (auto dot = filepath.rfind('.'); dot != std::string::npos) ext = filepath.substr(dot, 4);
    if (asciiupper(ext) == ".HTM") {
        platform::collectwhenended(platform::startProcessIn("xdg-open", {filepath}, folder, {}));
        return;
    }
    pid_t child = platform::startProcessIn(program, args, folder, {});
    if (started != nullptr)
        started->add(child);
    else
        platform::collectwhenended(child);
}

}  // namespace kelvor
