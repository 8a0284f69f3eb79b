#include "common/platform/stopsignals.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

namespace kelvor::platform {

namespace {

std::atomic<int> signalcount{0};
std::atomic<bool> installed{false};
std::atomic<bool> immediate{false};
std::atomic<int> stopstatus{2};
// The thread that takes the stop signals: the main thread, whose id is the
// process's; 0 until the handlers are installed there.
std::atomic<pid_t> takingthread{0};

constexpr int kStops[] = {SIGTERM, SIGINT, SIGHUP};

// The set of the stop signals.
sigset_t stopset() noexcept {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kStops) sigaddset(&set, s);
    return set;
}

// Entries "f<path>\0" or "d<path>\0", appended behind `used`. The handler reads
// only up to `used`, which grows after the bytes are in place, so it never sees
// half an entry; nothing is ever moved or freed. A run makes a few dozen work
// files, far below the room here; a path that no longer fits is simply not
// removed by a second signal (the first signal's orderly stop still removes it).
constexpr std::size_t kRoom = 1 << 16;
char entries[kRoom];
std::atomic<std::size_t> used{0};

void record(char kind, const std::string& path) {
    if (!installed.load() || path.empty() || path.find('\0') != std::string::npos) return;
    const std::size_t start = used.load();
    const std::size_t size = path.size() + 2;
    if (start + size > kRoom) return;
    entries[start] = kind;
    std::memcpy(entries + start + 1, path.data(), path.size());
    entries[start + size - 1] = '\0';
    used.store(start + size);
}

// Calls `take` with the kind and path of every entry recorded so far.
template <typename Take>
void eachentry(Take take) noexcept {
    const std::size_t end = used.load();
    std::size_t at = 0;
    while (at < end) {
        const char* path = entries + at + 1;
        take(entries[at], path);
        at += std::strlen(path) + 2;
    }
}

// Deletes what the folder `name` (below the open folder `parent`) holds,
// `depth` levels deep, with the system's own directory reads: opendir and
// readdir may not be called in a signal handler.
void emptyfolder(int parent, const char* name, int depth) noexcept {
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    alignas(8) char buffer[4096];
    // Deleting while reading may skip an entry: a few passes from the start.
    for (int pass = 0, removed = 1; pass < 8 && removed > 0; ++pass) {
        removed = 0;
        ::lseek(fd, 0, SEEK_SET);
        long got = 0;
        while ((got = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer)) > 0) {
            for (long at = 0; at < got;) {
                const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
                at += entry->d_reclen;
                const char* entryname = entry->d_name;
                if (std::strcmp(entryname, ".") == 0 || std::strcmp(entryname, "..") == 0) continue;
                if (::unlinkat(fd, entryname, 0) == 0) {
                    ++removed;
                    continue;
                }
                if (depth <= 1 || (errno != EISDIR && errno != EPERM)) continue;
                emptyfolder(fd, entryname, depth - 1);
                if (::unlinkat(fd, entryname, AT_REMOVEDIR) == 0) ++removed;
            }
        }
    }
    ::close(fd);
}

// The started programs the second signal ends; 0 is a free place.
constexpr int kChildren = 64;
std::atomic<pid_t> children[kChildren];

// Whether `child` is still our child (ended or not), and whether it ended,
// without collecting it: until it is collected its id names its group.
bool ourchild(pid_t child, bool& ended) noexcept {
    siginfo_t info{};
    int rc = 0;
    while ((rc = ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT)) != 0 &&
           errno == EINTR) {}
    ended = rc == 0 && info.si_pid == child;
    return rc == 0;
}

// SIGTERM to every recorded program's group, which lets a companion delete
// its own temporary files, up to a second for them to end, then SIGKILL to
// what is left of the groups.
void endchildren() noexcept {
    pid_t ours[kChildren];
    int count = 0;
    for (std::atomic<pid_t>& slot : children) {
        const pid_t child = slot.load();
        bool ended = false;
        if (child > 0 && ourchild(child, ended)) {
            ::kill(-child, SIGTERM);
            ours[count++] = child;
        }
    }
    if (count == 0) return;
    const timespec tick{0, 10 * 1000 * 1000};
    for (int wait = 0; wait < 100; ++wait) {
        bool all = true;
        for (int i = 0; i < count && all; ++i) {
            bool ended = false;
            all = !ourchild(ours[i], ended) || ended;
        }
        if (all) break;
        ::nanosleep(&tick, nullptr);
    }
    for (int i = 0; i < count; ++i) ::kill(-ours[i], SIGKILL);
}

// The prepared line, in two buffers: a new line goes to the one not shown,
// which is then shown, so that the handler never reads half a line.
constexpr std::size_t kLineRoom = 1 << 15;
char lines[2][kLineRoom];
std::size_t linelengths[2];
std::atomic<int> shownline{-1};

void writeline() noexcept {
    const int shown = shownline.load();
    if (shown < 0) return;
    const char* at = lines[shown];
    std::size_t left = linelengths[shown];
    while (left > 0) {
        const ssize_t written = ::write(2, at, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        at += written;
        left -= static_cast<std::size_t>(written);
    }
}

// Whether a stop signal that reached this thread belongs to another: then it
// is passed on to the main thread, and this one holds the stop signals back
// from its handler's end on (the mask its return restores), so that the
// main thread alone takes them and its StopSignalsHeld holds them all back.
// A forked copy of the process, whose main thread is another, takes them.
bool passedon(int signal, void* context) noexcept {
    const pid_t taking = takingthread.load();
    const pid_t self = static_cast<pid_t>(::syscall(SYS_gettid));
    if (taking <= 0 || taking != ::getpid() || self == taking) return false;
    ::syscall(SYS_tgkill, taking, taking, signal);
    auto* interrupted = static_cast<ucontext_t*>(context);
    for (int s : kStops) sigaddset(&interrupted->uc_sigmask, s);
    return true;
}

extern "C" void onstopsignal(int signal, siginfo_t*, void* context) {
    if (passedon(signal, context)) return;
    if (signalcount.fetch_add(1) == 0 && !immediate.load()) return;
    // The run is not waited for any more. The programs writing for it end
    // first, so that none writes a file again once it is deleted.
    endchildren();
    hardstopcleanup();
    writeline();
    ::_exit(stopstatus.load());
}

}  // namespace

void installstopsignals(StopMode mode) {
    immediate.store(mode == StopMode::immediate);
    installed.store(true);
    const pid_t self = static_cast<pid_t>(::syscall(SYS_gettid));
    if (self == ::getpid()) takingthread.store(self);
    struct sigaction action {};
    action.sa_sigaction = onstopsignal;
    // A further stop signal waits while the handler ends the program.
    action.sa_mask = stopset();
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    for (int s : kStops) ::sigaction(s, &action, nullptr);
    // Taken however we were started: a parent's blocked signals are inherited,
    // and one that came before this point is handled now.
    const sigset_t stops = stopset();
    ::pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
}

int stopsignalcount() { return signalcount.load(); }

void setstopstatus(int status) { stopstatus.store(status); }

StopSignalsHeld::StopSignalsHeld() {
    static_assert(sizeof(sigset_t) <= sizeof(saved_));
    const sigset_t held = stopset();
    ::pthread_sigmask(SIG_BLOCK, &held, reinterpret_cast<sigset_t*>(saved_));
}

StopSignalsHeld::~StopSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, reinterpret_cast<sigset_t*>(saved_), nullptr); }

void recordhardstopfile(const std::string& path) { record('f', path); }
void recordhardstopfolder(const std::string& path) { record('d', path); }
void recordhardstoptree(const std::string& path) { record('t', path); }

void forgethardstop(const std::string& path) {
    // The entry's kind becomes one the cleanup passes over; the handler runs
    // on this thread, held back meanwhile, so it never sees half a change.
    const std::size_t end = used.load();
    for (std::size_t at = 0; at < end;) {
        char* entry = entries + at;
        const std::size_t length = std::strlen(entry + 1);
        if (length == path.size() && std::memcmp(entry + 1, path.data(), length) == 0) entry[0] = '-';
        at += length + 2;
    }
}

void recordhardstopchild(pid_t child) {
    if (!installed.load() || child <= 0) return;
    // A free place, or one whose program was collected without being
    // forgotten (it is no child of ours any more).
    for (std::atomic<pid_t>& slot : children) {
        pid_t held = slot.load();
        bool ended = false;
        if (held == child) return;
        if (held > 0 && ourchild(held, ended)) continue;
        if (slot.compare_exchange_strong(held, child)) return;
    }
}

void forgethardstopchild(pid_t child) {
    for (std::atomic<pid_t>& slot : children) {
        pid_t held = child;
        if (child > 0) slot.compare_exchange_strong(held, 0);
    }
}

void sethardstopline(const std::string& line) {
    if (line.empty()) {
        shownline.store(-1);
        return;
    }
    const int next = shownline.load() == 0 ? 1 : 0;
    const std::size_t length = std::min(line.size(), kLineRoom - 1);
    std::memcpy(lines[next], line.data(), length);
    lines[next][length] = '\n';
    linelengths[next] = length + 1;
    shownline.store(next);
}

void hardstopcleanup() noexcept {
    eachentry([](char kind, const char* path) {
        if (kind == 'f') ::unlink(path);
    });
    eachentry([](char kind, const char* path) {
        if (kind == 't') emptyfolder(AT_FDCWD, path, 2);
    });
    // A folder recorded inside another goes first: passes until none goes.
    for (int pass = 0, removed = 1; pass < 4 && removed > 0; ++pass) {
        removed = 0;
        eachentry([&removed](char kind, const char* path) {
            if ((kind == 'd' || kind == 't') && ::rmdir(path) == 0) ++removed;
        });
    }
}

}  // namespace kelvor::platform
