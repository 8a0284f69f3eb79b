#include "common/platform/process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kelvor::platform {

pid_t startProcess(const std::string& program, const std::vector<std::string>& args,
                   std::string* error, const std::vector<std::string>* environment) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    if (environment != nullptr) {
        for (const std::string& e : *environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
    }
    char** env = environment != nullptr ? envp.data() : environ;
    pid_t child = -1;
    int rc = (program.find('/') == std::string::npos)
                 ? ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), env)
                 : ::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), env);
    if (rc != 0) {
        if (error != nullptr) *error = std::strerror(rc);
        return -1;
    }
    return child;
}

static void fillStatus(ProcessResult& result, int status) {
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
}

std::vector<std::string> renvironment() {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        if (entry.rfind("TMPDIR=", 0) == 0) {
            const std::string value = entry.substr(7);
            const bool safe = !value.empty() && value.find_first_not_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/._-") == std::string::npos;
            if (!safe) entry = "TMPDIR=/tmp";
        }
        environment.push_back(std::move(entry));
    }
    return environment;
}

ProcessResult runAndWait(const std::string& program, const std::vector<std::string>& args,
                         const std::function<bool()>& poll, int pollMilliseconds,
                         const std::vector<std::string>* environment) {
    ProcessResult result;
    pid_t child = startProcess(program, args, &result.error, environment);
    if (child < 0) return result;
    result.started = true;
    for (;;) {
        int status = 0;
        pid_t done = ::waitpid(child, &status, poll ? WNOHANG : 0);
        if (done == child) {
            fillStatus(result, status);
            return result;
        }
        if (done < 0 && errno != EINTR) {
            result.error = std::strerror(errno);
            return result;
        }
        if (poll) {
            if (!poll()) {
                ::kill(child, SIGTERM);
                ::waitpid(child, &status, 0);
                fillStatus(result, status);
                result.error = "abandoned";
                return result;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(pollMilliseconds));
        }
    }
}

void StartedProcesses::add(pid_t child) {
    if (child > 0) children_.push_back(child);
}

void StartedProcesses::reapFinished() {
    std::vector<pid_t> running;
    for (pid_t child : children_) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == 0) running.push_back(child);
    }
    children_.swap(running);
}

void StartedProcesses::closeAll(int graceMilliseconds) {
    reapFinished();
    for (pid_t child : children_) ::kill(child, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMilliseconds);
    while (!children_.empty() && std::chrono::steady_clock::now() < deadline) {
        reapFinished();
        if (!children_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (pid_t child : children_) {
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    children_.clear();
}

std::string findProgram(const std::string& name) {
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos)
        return ::access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

}  // namespace kelvor::platform
