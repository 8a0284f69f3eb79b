/*
 * Finds companion programs in the program folder, starts sheetlink and returns at once with its
 * process and command line, and separately waits for a started child within a time limit. The wait
 * is a loop of reap, poll, stop check, deadline check and a short sleep. Each way out of that
 * loop, other than the child's own end, first ends the child's process group.
 */
#include "analysis/data/companions.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <sys/wait.h>
#include <thread>

#include "analysis/data/dataconvert.h"
#include "analysis/data/obspass.h"
#include "analysis/state/host.h"
#include "common/platform/process.h"
#include "common/platform/stopsignals.h"

namespace kelvor {

std::string companionpath(std::string& programfolder, const std::string& name) {
    return programfolderof(programfolder) + "/" + name;
}

std::string findcompanion(std::string& programfolder, PassControl& control, const std::string& name) {
    const std::string path = companionpath(programfolder, name);
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
    control.warn("F63 Module " + path + " not found. Kelvor is not installed correctly.");
    return {};
}

namespace {

// True once there is nothing left to wait for. A child killed by a signal, or a pid that waitpid
// refuses, also gives true but leaves `exitstatus` at -1, so `ended` alone does not mean success.
bool reap(pid_t child, ChildEnd& end, int options) {
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(child, &status, options);
    } while (done < 0 && errno == EINTR);
    if (done == child) {
        // Once the child is reaped the system may give its pid to another process, so it must not
        // stay on record as ours.
        platform::forgethardstopchild(child);
        if (WIFEXITED(status)) end.exitstatus = WEXITSTATUS(status);
        return true;
    }
    return done < 0;  // not our child (any more): nothing to wait for
}

}  // namespace

ChildEnd waitchild(PassControl& control, pid_t child, double limitseconds) {
    ChildEnd end;
    if (child <= 0) return end;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitseconds);
    for (;;) {
        // The reap opens each round, so a child that ended during the last sleep counts as ended
        // even if the deadline has passed meanwhile. With a limit of 0 the child still gets one
        // look and one poll.
        if (reap(child, end, WNOHANG)) {
            end.ended = true;
            return end;
        }
        try {
            control.poll();
        } catch (...) {
            // A stop thrown from the poll: the child and what it started end
            // before the run's work files go, so nothing writes them again.
            platform::endProcessGroup(child);
            throw;
        }
        if (control.stopping()) {
            platform::endProcessGroup(child);
            end.stopped = true;
            return end;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            platform::endProcessGroup(child);
            end.timedout = true;
            return end;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

SheetlinkStart runsheetlink(std::string& programfolder, PassControl& control, Host& host, const std::string& code,
                            const std::string& variant, const std::string& file, bool waited) {
    SheetlinkStart start;
    const std::string program = findcompanion(programfolder, control, "sheetlink");
    if (program.empty()) return start;
    // Filled before the start: after a failed start `command` is set while `process` is 0, but a
    // missing program leaves both at their defaults.
    start.command = {program, code, variant, file};
    control.show("Launching Excel ....");
    control.pump();
    const std::vector<std::string> args = {code, variant, file};
    const pid_t child = waited ? platform::startCompanion(program, args) : platform::startProcess(program, args);
    host.pumpMessages();  // the caller records the child before a stop is thrown
    if (child <= 0) {
        control.show("Call failed to " + program);
        return start;
    }
    start.process = child;
    control.show("Ready ....");
    return start;
}

}  // namespace kelvor
