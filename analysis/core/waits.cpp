#include "analysis/core/waits.h"

#include "analysis/state/analysis.h"
#include "common/textutil.h"

namespace kelvor {

void runprogram(Analysis& a, const std::string& program, const std::vector<std::string>& args,
                bool record, const std::string& filepath) {
    std::string ext;
    if (auto dot = filepath.rfind('.'); dot != std::string::npos)
        ext = filepath.substr(dot, 4);
    // Started programs see the run's folder as their current folder, so that
    // the names in their arguments mean what they mean to the run.
    if (asciiupper(ext) == ".HTM") {
        platform::startProcessIn("xdg-open", {filepath}, a.currentfolder, {});
        return;
    }
    pid_t child = platform::startProcessIn(program, args, a.currentfolder, {});
    if (child > 0 && record) a.startedprocesses.add(child);
}

}  // namespace kelvor
