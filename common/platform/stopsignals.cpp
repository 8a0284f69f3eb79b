#include "common/platform/stopsignals.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

namespace kelvor::platform {

namespace {

std::atomic<int> signalcount{0};
std::atomic<bool> installed{false};
std::atomic<bool> immediate{false};
std::atomic<int> stopstatus{2};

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

void removeentries(char kind) noexcept {
    const std::size_t end = used.load();
    std::size_t at = 0;
    while (at < end) {
        const char* path = entries + at + 1;
        const std::size_t length = std::strlen(path);
        if (entries[at] == kind) {
            if (kind == 'f')
                ::unlink(path);
            else
                ::rmdir(path);
        }
        at += length + 2;
    }
}

extern "C" void onstopsignal(int) {
    if (signalcount.fetch_add(1) == 0 && !immediate.load()) return;
    // The run is not waited for any more.
    hardstopcleanup();
    ::_exit(stopstatus.load());
}

}  // namespace

void installstopsignals(StopMode mode) {
    immediate.store(mode == StopMode::immediate);
    installed.store(true);
    struct sigaction action {};
    action.sa_handler = onstopsignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &action, nullptr);
    // Taken however we were started: a parent's blocked signals are inherited,
    // and one that came before this point is handled now.
    sigset_t stops;
    sigemptyset(&stops);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stops, s);
    ::pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
}

int stopsignalcount() { return signalcount.load(); }

void setstopstatus(int status) { stopstatus.store(status); }

StopSignalsHeld::StopSignalsHeld() {
    static_assert(sizeof(sigset_t) <= sizeof(saved_));
    sigset_t held;
    sigemptyset(&held);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&held, s);
    ::pthread_sigmask(SIG_BLOCK, &held, reinterpret_cast<sigset_t*>(saved_));
}

StopSignalsHeld::~StopSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, reinterpret_cast<sigset_t*>(saved_), nullptr); }

void recordhardstopfile(const std::string& path) { record('f', path); }
void recordhardstopfolder(const std::string& path) { record('d', path); }

void hardstopcleanup() noexcept {
    removeentries('f');
    removeentries('d');
}

}  // namespace kelvor::platform
