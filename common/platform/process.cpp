#include "common/platform/process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kelvor::platform {

// argv for the spawn: the program, the arguments, a null pointer.
static std::vector<char*> argvector(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// The pointers of `entries` for the spawn, ending in a null pointer.
static std::vector<char*> pointers(const std::vector<std::string>& entries) {
    std::vector<char*> out;
    for (const std::string& e : entries) out.push_back(const_cast<char*>(e.c_str()));
    out.push_back(nullptr);
    return out;
}

OwnGroup::OwnGroup() {
    ::posix_spawnattr_init(&attributes_);
    ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETPGROUP);
    ::posix_spawnattr_setpgroup(&attributes_, 0);
}

OwnGroup::~OwnGroup() { ::posix_spawnattr_destroy(&attributes_); }

// The one spawn of both starts: `path` as found (a name without "/" is
// looked up on PATH by the spawn), standard error to `errorfile` and the
// working folder when given.
static pid_t spawn(const std::string& path, const std::vector<std::string>& args, char** env,
                   const std::string& workingFolder, const std::string& errorfile, std::string* error) {
    std::vector<char*> argv = argvector(path, args);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (!errorfile.empty())
        ::posix_spawn_file_actions_addopen(&actions, 2, errorfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!workingFolder.empty()) ::posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    OwnGroup group;
    pid_t child = -1;
    const int rc = path.empty() ? ENOENT
                   : path.find('/') == std::string::npos
                       ? ::posix_spawnp(&child, path.c_str(), &actions, group.get(), argv.data(), env)
                       : ::posix_spawn(&child, path.c_str(), &actions, group.get(), argv.data(), env);
    ::posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        if (error != nullptr) *error = std::strerror(rc);
        return -1;
    }
    return child;
}

pid_t startProcess(const std::string& program, const std::vector<std::string>& args, std::string* error,
                   const std::vector<std::string>* environment, const std::string& errorfile) {
    if (environment == nullptr) return spawn(program, args, environ, {}, errorfile, error);
    std::vector<char*> envp = pointers(*environment);
    return spawn(program, args, envp.data(), {}, errorfile, error);
}

std::vector<std::string> withentries(const std::vector<std::string>& added) {
    // Our entries first; an inherited entry of the same name is left out.
    std::vector<std::string> environment = added;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view inherited(*e);
        const std::string_view name = inherited.substr(0, inherited.find('='));
        bool replaced = false;
        for (const std::string& entry : added)
            replaced = replaced || std::string_view(entry).substr(0, entry.find('=')) == name;
        if (!replaced) environment.emplace_back(inherited);
    }
    return environment;
}

pid_t startProcessIn(const std::string& program, const std::vector<std::string>& args, const std::string& workingFolder,
                     const std::vector<std::string>& environment, std::string* error) {
    const std::vector<std::string> entries = withentries(environment);
    std::vector<char*> envp = pointers(entries);
    // The program is looked up on PATH before the change of folder.
    const std::string path = program.find('/') == std::string::npos ? findProgram(program) : program;
    return spawn(path, args, envp.data(), workingFolder, {}, error);
}

static void fillStatus(ProcessResult& result, int status) {
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
}

std::vector<std::string> rtmpdirentries() {
    const char* value = std::getenv("TMPDIR");
    if (value == nullptr) return {};
    const std::string_view folder(value);
    const bool safe = !folder.empty() &&
                      folder.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/._-") ==
                          std::string_view::npos;
    return safe ? std::vector<std::string>{} : std::vector<std::string>{"TMPDIR=/tmp"};
}

std::vector<std::string> renvironment() { return withentries(rtmpdirentries()); }

ProcessResult runAndWait(const std::string& program, const std::vector<std::string>& args,
                         const std::function<bool()>& poll, int pollMilliseconds,
                         const std::vector<std::string>* environment, const std::string& errorfile) {
    ProcessResult result;
    pid_t child = startProcess(program, args, &result.error, environment, errorfile);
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
            bool goon = false;
            try {
                goon = poll();
            } catch (...) {
                // A stop thrown from the poll: the child never outlives the wait.
                endProcessGroup(child);
                throw;
            }
            if (!goon) {
                fillStatus(result, endProcessGroup(child));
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

void StartedProcesses::addWatched(pid_t child) {
    if (child <= 0) return;
    children_.push_back(child);
    watched_.push_back(child);
}

void StartedProcesses::reap(bool keepwatched) {
    std::vector<pid_t> running;
    for (pid_t child : children_) {
        int status = 0;
        const bool watched = keepwatched && std::find(watched_.begin(), watched_.end(), child) != watched_.end();
        if (watched || ::waitpid(child, &status, WNOHANG) == 0) running.push_back(child);
    }
    children_.swap(running);
    std::erase_if(watched_,
                  [&](pid_t child) { return std::find(children_.begin(), children_.end(), child) == children_.end(); });
}

void StartedProcesses::reapEnded() { reap(true); }

void StartedProcesses::clear() {
    for (pid_t child : children_)
        if (std::find(watched_.begin(), watched_.end(), child) == watched_.end()) collectwhenended(child);
    children_.clear();
    watched_.clear();
}

void StartedProcesses::reapFinished() { reap(false); }

void StartedProcesses::closeAll(int graceMilliseconds) {
    reapFinished();
    for (pid_t child : children_) ::kill(-child, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMilliseconds);
    while (!children_.empty() && std::chrono::steady_clock::now() < deadline) {
        reapFinished();
        if (!children_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (pid_t child : children_) {
        ::kill(-child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    children_.clear();
    watched_.clear();
}

int endProcessGroup(pid_t child, int graceMilliseconds) {
    int status = 0;
    if (child <= 0) return status;
    // The group's id is the child's: until the child is collected, the id
    // cannot be taken again, so the signals reach only what the child started.
    ::kill(-child, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMilliseconds);
    for (;;) {
        // Ended but left uncollected (WNOWAIT), so that its id still names its group.
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) < 0) {
            if (errno == EINTR) continue;
            return 0;  // not our child (any more): nothing of ours to signal
        }
        if (info.si_pid == child || std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // What the child started and left behind goes with it, and so does the
    // child when it outlasted the grace.
    ::kill(-child, SIGKILL);
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    return status;
}

namespace {

struct Unwatched {
    std::mutex lock;
    std::vector<pid_t> children;
};

// Never destroyed: a thread may still hand a child over while the program ends.
Unwatched& unwatched() {
    static Unwatched* list = new Unwatched;
    return *list;
}

}  // namespace

void collectwhenended(pid_t child) {
    if (child <= 0) return;
    Unwatched& u = unwatched();
    const std::lock_guard<std::mutex> hold(u.lock);
    u.children.push_back(child);
}

std::size_t collectended() {
    Unwatched& u = unwatched();
    const std::lock_guard<std::mutex> hold(u.lock);
    std::erase_if(u.children, [](pid_t child) {
        int status = 0;
        pid_t done;
        do {
            done = ::waitpid(child, &status, WNOHANG);
        } while (done < 0 && errno == EINTR);
        return done != 0;  // collected, or not ours (any more)
    });
    return u.children.size();
}

std::string desktopeditor() {
    for (const char* name : {"VISUAL", "EDITOR"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[std::strspn(value, " \t")] != '\0') return value;
    }
    return "xdg-open";
}

std::string findProgram(const std::string& name) {
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0 ? name : std::string();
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
