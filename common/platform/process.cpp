#include "common/platform/process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <poll.h>
#include <string_view>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "common/platform/collectederrors.h"
#include "common/platform/stopsignals.h"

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

namespace {

// What a start sets up between fork and exec.
struct Setup {
    std::string path;           // as found: a name without "/" is looked up on PATH first
    std::string workingFolder;  // unchanged when empty
    std::string errorfile;      // standard error to this file
    std::string capture;        // standard input from /dev/null, standard output and error to this file
    int errorfd = -1;           // standard error to this open file (when no errorfile)
    bool bound = false;         // ends when we end (see startCompanion)
};

// Opens `path` as the descriptor `target`. Between fork and exec: system calls only.
bool openas(int target, const char* path, int flags) {
    const int fd = ::open(path, flags, 0600);
    if (fd < 0) return false;
    if (fd == target) return true;
    const bool moved = ::dup2(fd, target) == target;
    ::close(fd);
    return moved;
}

// The child's side, between fork and exec: only async-signal-safe calls,
// since the other threads of a started program's parent (Qt's) may hold any
// lock. Reports the error number through `report` when the start fails.
[[noreturn]] void becomechild(const Setup& setup, char** argv, char** env, pid_t starter, const sigset_t& mask,
                              int report) {
    // Our stop handlers would delete the parent's recorded files from here.
    for (int s : {SIGTERM, SIGINT, SIGHUP}) ::signal(s, SIG_DFL);
    ::setpgid(0, 0);
    if (setup.bound) {
        // The kernel sends SIGTERM when the starting thread ends, however it
        // ends; a parent that ended before this point is seen here.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != starter) ::_exit(127);
    }
    bool ready = true;
    if (!setup.errorfile.empty()) ready = openas(2, setup.errorfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    if (ready && setup.errorfd >= 0) ready = ::dup2(setup.errorfd, 2) == 2;
    if (ready && !setup.capture.empty())
        ready = openas(0, "/dev/null", O_RDONLY) && openas(1, setup.capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC) &&
                ::dup2(1, 2) == 2;
    if (ready && !setup.workingFolder.empty()) ready = ::chdir(setup.workingFolder.c_str()) == 0;
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
    if (ready) ::execve(setup.path.c_str(), argv, env);
    const int error = errno;
    while (::write(report, &error, sizeof error) < 0 && errno == EINTR) {}
    ::_exit(127);
}

// The one start of every program: in a process group of its own, so that a
// stop reaches what it starts in turn (R's start script starts R) and a
// terminal's Ctrl-C reaches only us: we end our children ourselves. Returns
// the child, or -1 with `error` set.
pid_t spawn(Setup setup, const std::vector<std::string>& args, char** env, std::string* error) {
    if (!setup.path.empty() && setup.path.find('/') == std::string::npos) setup.path = findProgram(setup.path);
    auto failed = [error](int number) {
        if (error != nullptr) *error = std::strerror(number);
        return -1;
    };
    if (setup.path.empty()) return failed(ENOENT);
    std::vector<char*> argv = argvector(setup.path, args);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return failed(errno);
    // No signal between the fork and the record of the child, nor in the
    // child before its own handlers are the system's again.
    sigset_t all, mask;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &mask);
    const pid_t starter = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) becomechild(setup, argv.data(), env, starter, mask, report[1]);
    const int forkerror = errno;
    if (child > 0 && setup.bound) recordhardstopchild(child);
    ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    ::close(report[1]);
    int childerror = 0;
    ssize_t got = 0;
    while (child > 0 && (got = ::read(report[0], &childerror, sizeof childerror)) < 0 && errno == EINTR) {}
    ::close(report[0]);
    if (child < 0) return failed(forkerror);
    if (got <= 0) return child;  // the exec closed the pipe
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    forgethardstopchild(child);
    return failed(childerror);
}

}  // namespace

pid_t startProcess(const std::string& program, const std::vector<std::string>& args, std::string* error,
                   const std::vector<std::string>* environment, const std::string& errorfile) {
    Setup setup;
    setup.path = program;
    setup.errorfile = errorfile;
    if (environment == nullptr) return spawn(setup, args, environ, error);
    std::vector<char*> envp = pointers(*environment);
    return spawn(setup, args, envp.data(), error);
}

pid_t startCompanion(const std::string& program, const std::vector<std::string>& args, std::string* error,
                     const std::vector<std::string>* environment, const std::string& capture) {
    Setup setup;
    setup.path = program;
    setup.capture = capture;
    setup.bound = true;
    if (environment == nullptr) return spawn(setup, args, environ, error);
    std::vector<char*> envp = pointers(*environment);
    return spawn(setup, args, envp.data(), error);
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
    Setup setup;
    setup.path = program;
    setup.workingFolder = workingFolder;
    return spawn(setup, args, envp.data(), error);
}

static void fillStatus(ProcessResult& result, int status) {
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
}

// Whether R's start script keeps `folder` as TMPDIR: it passes it through
// the shell without quotes.
static bool rsafefolder(std::string_view folder) {
    return !folder.empty() &&
           folder.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/._-") ==
               std::string_view::npos;
}

std::vector<std::string> rtmpdirentries() {
    const char* value = std::getenv("TMPDIR");
    if (value == nullptr) return {};
    return rsafefolder(value) ? std::vector<std::string>{} : std::vector<std::string>{"TMPDIR=/tmp"};
}

std::vector<std::string> renvironment() { return withentries(rtmpdirentries()); }

std::vector<std::string> renvironmentin(const std::string& folder) {
    return rsafefolder(folder) ? withentries({"TMPDIR=" + folder}) : renvironment();
}

// Waits for our started child as runAndWait says; `pause`, when given, is
// called in place of sleeping between the looks, with the milliseconds.
static ProcessResult waitfor(pid_t child, const std::function<bool()>& poll, int pollMilliseconds,
                             const std::function<void(int)>& pause = {}) {
    ProcessResult result;
    result.started = true;
    for (;;) {
        int status = 0;
        pid_t done = ::waitpid(child, &status, poll || pause ? WNOHANG : 0);
        if (done == child) {
            forgethardstopchild(child);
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
        }
        if (pause)
            pause(pollMilliseconds);
        else if (poll)
            std::this_thread::sleep_for(std::chrono::milliseconds(pollMilliseconds));
    }
}

// Waited for, so bound to us like a companion.
static pid_t startwaited(Setup setup, const std::vector<std::string>& args, const std::vector<std::string>* environment,
                         std::string* error) {
    setup.bound = true;
    std::vector<char*> envp;
    if (environment != nullptr) envp = pointers(*environment);
    return spawn(std::move(setup), args, environment != nullptr ? envp.data() : environ, error);
}

// Starts as startwaited and waits as waitfor.
static ProcessResult runwaited(Setup setup, const std::vector<std::string>& args,
                               const std::vector<std::string>* environment, const std::function<bool()>& poll,
                               int pollMilliseconds) {
    ProcessResult result;
    const pid_t child = startwaited(std::move(setup), args, environment, &result.error);
    if (child < 0) return result;
    return waitfor(child, poll, pollMilliseconds);
}

ProcessResult runAndWait(const std::string& program, const std::vector<std::string>& args,
                         const std::function<bool()>& poll, int pollMilliseconds,
                         const std::vector<std::string>* environment, const std::string& errorfile) {
    Setup setup;
    setup.path = program;
    setup.errorfile = errorfile;
    return runwaited(std::move(setup), args, environment, poll, pollMilliseconds);
}

namespace {

// The reading end of a child's standard error, read into bounded memory.
struct ErrorPipe {
    int fd = -1;
    CollectedErrors& collected;
    // Reads what comes for up to `milliseconds`; at once back when the child
    // has closed its end (it has ended, most likely).
    void readfor(int milliseconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (fd < 0) {
                if (left.count() > 0) std::this_thread::sleep_for(left);
                return;
            }
            pollfd ready{fd, POLLIN, 0};
            const int got = ::poll(&ready, 1, static_cast<int>(std::max<long long>(0, left.count())));
            if (got == 0 || (got < 0 && errno != EINTR)) return;
            if (got > 0 && !readonce()) return;
        }
    }
    // Reads one chunk; false at the end (closed, or nothing more to read now).
    bool readonce() {
        char buffer[65536];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            collected.add(std::string_view(buffer, static_cast<std::size_t>(n)));
            return true;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return errno == EINTR;
        ::close(fd);
        fd = -1;
        return false;
    }
    // What is left once the child has ended, without waiting for a program
    // it started that holds the pipe open.
    void drain() {
        if (fd < 0) return;
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        while (fd >= 0 && readonce()) {}
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

}  // namespace

ProcessResult runAndCollect(const std::string& program, const std::vector<std::string>& args,
                            const std::function<bool()>& poll, int pollMilliseconds, std::string& errors,
                            const std::string& marker) {
    errors.clear();
    // A pipe read as the child writes: no folder, full or not, is involved,
    // and no more than the tail and the marked line is kept.
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return runAndWait(program, args, poll, pollMilliseconds);
    CollectedErrors collected(marker);
    ErrorPipe pipe{ends[0], collected};
    Setup setup;
    setup.path = program;
    setup.errorfd = ends[1];
    ProcessResult result;
    const pid_t child = startwaited(std::move(setup), args, nullptr, &result.error);
    ::close(ends[1]);
    if (child >= 0) {
        try {
            result = waitfor(child, poll, std::max(1, pollMilliseconds),
                             [&pipe](int milliseconds) { pipe.readfor(milliseconds); });
        } catch (...) {
            pipe.drain();
            throw;
        }
    }
    pipe.drain();
    errors = collected.text();
    return result;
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
    forgethardstopchild(child);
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

std::string ownpath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

std::string ownfolder() {
    const std::string self = ownpath();
    std::error_code ec;
    return self.empty() ? std::filesystem::current_path(ec).string()
                        : std::filesystem::path(self).parent_path().string();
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
