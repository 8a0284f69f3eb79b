/*
 * Holds the run's timed pauses, which keep handling host events and key presses, and the launching
 * of outside programs, whose process ids can be recorded in the run's list.
 */
#include "analysis/data/waits.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>

#include "analysis/run/analysis.h"
#include "analysis/run/keypoll.h"

namespace kelvor {

void waitseconds(Analysis& a, double seconds) {
    if (a.run.runstate == 2) return;
    // With the timer off or no time to wait, the key poll still happens, so callers can rely on it
    // unless the run has already stopped.
    if (a.run.notimer != 0 || seconds <= 0) {
        keypoll(a);
        return;
    }
    // Sleep in short slices so that host events are seen while waiting.
    using clock = std::chrono::steady_clock;
    const auto end = clock::now() + std::chrono::duration_cast<clock::duration>(
                                        std::chrono::duration<double>(seconds));
    while (clock::now() < end) {
        a.host.pumpMessages();
        // Tested right after the events are pumped, so a stop raised by one of them ends the wait
        // before another slice is slept.
        if (a.run.runstate == 2 || a.run.cancelled != 0) break;
        clock::duration left = end - clock::now();
        clock::duration slice = std::chrono::milliseconds(50);
        std::this_thread::sleep_for(std::min(left, slice));
    }
    keypoll(a);
}

void runprogram(Analysis& a, const std::string& program, const std::vector<std::string>& args,
                bool record, const std::string& filepath) {
    std::string ext;
    // At most four characters are kept, so "out.html" also yields ".HTM" and goes to the desktop;
    // program, args and record are then ignored.
    if (auto dot = filepath.rfind('.'); dot != std::string::npos)
        ext = filepath.substr(dot, 4);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (ext == ".HTM") {
        platform::startProcess("xdg-open", {filepath});
        return;
    }
    pid_t child = platform::startProcess(program, args);
    if (child > 0 && record) a.startedprocesses.add(child);
}

}  // namespace kelvor
