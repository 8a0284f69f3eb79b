#include "analysis/data/companions.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "analysis/data/dataconvert.h"
#include "analysis/data/obspass.h"
#include "analysis/state/host.h"
#include "common/platform/process.h"

extern char** environ;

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

bool reap(pid_t child, ChildEnd& end, int options) {
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(child, &status, options);
    } while (done < 0 && errno == EINTR);
    if (done == child) {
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

pid_t startcaptured(const std::string& program, const std::vector<std::string>& args, const std::string& capture) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0) return -1;
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 1, capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // R is the program started this way: its environment is one R's start script can take.
    const std::vector<std::string> environment = platform::renvironment();
    std::vector<char*> envp;
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t child = -1;
    const platform::OwnGroup group;
    const int rc = ::posix_spawn(&child, program.c_str(), &actions, group.get(), argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? child : -1;
}

SheetlinkStart runsheetlink(std::string& programfolder, PassControl& control, Host& host, const std::string& code,
                            const std::string& variant, const std::string& file) {
    SheetlinkStart start;
    const std::string program = findcompanion(programfolder, control, "sheetlink");
    if (program.empty()) return start;
    start.command = {program, code, variant, file};
    control.show("Launching Excel ....");
    control.pump();
    const pid_t child = platform::startProcess(program, {code, variant, file});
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
