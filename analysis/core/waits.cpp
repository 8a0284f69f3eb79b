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
    if (asciiupper(ext) == ".HTM") {
        platform::startProcess("xdg-open", {filepath});
        return;
    }
    pid_t child = platform::startProcess(program, args);
    if (child > 0 && record) a.startedprocesses.add(child);
}

}  // namespace kelvor
