#include "analysis/core/waits.h"


#include "analysis/core/analysis.h"
#include "analysis/core/keypoll.h"
#include "common/textutil.h"

namespace kelvor {

void waitseconds(Analysis& a, double seconds) {
    if (a.run.notimer != 0) {
        keypoll(a);
        return;
    }
    double due = seconds;
    for (;;) {
        bool input = a.host.waitForInput(due);
        keypoll(a);
        if (stopping(a)) return;
        // The timer is up and stays so: poll again at once until the close
        // request that the cancel asked for has stopped the run.
        if (!input && a.run.cancelled != 0) {
            due = 0;
            continue;
        }
        return;
    }
}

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
