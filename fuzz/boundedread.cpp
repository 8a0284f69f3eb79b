#include "fuzz/boundedread.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <new>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kelvor::fuzz {

namespace {

// The exit status of a child whose input wanted more memory than the bound.
constexpr int kOverMemory = 125;
// ... and of one whose reader let an exception through, which the program
// around it would not have caught either.
constexpr int kThrew = 124;

// One figure of /proc/self/status in kilobytes ("VmSize:", "VmRSS:", "VmHWM:").
long statusfigure(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string word;
    long kilobytes = 0;
    while (status >> word)
        if (word == key && status >> kilobytes) return kilobytes;
    return 0;
}

// The child's side: the read under the limit, then its peak above the memory
// it started with (inherited from the parent) into `report`.
[[noreturn]] void readinchild(Entry entry, const std::string& bytes, const std::string& scratch, rlim_t room,
                              int report) {
    const rlimit limit{room, room};
    ::setrlimit(RLIMIT_AS, &limit);
    ::setenv("TMPDIR", scratch.c_str(), 1);
    std::set_new_handler([] { ::_exit(kOverMemory); });
    // The peak starts again from here (the figure "5" resets VmHWM).
    std::ofstream("/proc/self/clear_refs") << "5";
    const long start = statusfigure("VmRSS:");
    // Never back into the test's own frames: the child ends here whatever happens.
    int status = kThrew;
    try {
        status = entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (...) {}
    const long peak = statusfigure("VmHWM:") - start;
    // A figure that does not arrive reads as no growth: the exit status still tells.
    const ssize_t written = ::write(report, &peak, sizeof peak);
    static_cast<void>(written);
    ::_exit(status);
}

}  // namespace

BoundedRead boundedread(Entry entry, const std::string& bytes, const std::string& scratch) {
    const rlim_t room = static_cast<rlim_t>(statusfigure("VmSize:") + kBoundMegabytes * 1024) * 1024;
    int pipe[2];
    if (::pipe(pipe) != 0) return {"no pipe for the child's figures"};
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        readinchild(entry, bytes, scratch, room, pipe[1]);
    }
    ::close(pipe[1]);
    BoundedRead read;
    if (child < 0) {
        ::close(pipe[0]);
        return {"no child process could be started"};
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kBoundSeconds);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ::close(pipe[0]);
            return {"took more than " + std::to_string(kBoundSeconds) + " s"};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (::read(pipe[0], &read.peakkilobytes, sizeof read.peakkilobytes) != static_cast<ssize_t>(sizeof(long)))
        read.peakkilobytes = 0;
    ::close(pipe[0]);
    if (WIFSIGNALED(status))
        read.fault = "ended by signal " + std::to_string(WTERMSIG(status)) + " (a fault, or memory over the bound)";
    else if (WEXITSTATUS(status) == kOverMemory)
        read.fault = "needed more than " + std::to_string(kBoundMegabytes) + " MB";
    else if (WEXITSTATUS(status) == kThrew)
        read.fault = "let an exception through (its text is on standard error)";
    else if (WEXITSTATUS(status) != 0)
        read.fault = "returned " + std::to_string(WEXITSTATUS(status));
    return read;
}

std::string peakovergrowth(std::size_t inputbytes, long peakkilobytes) {
    const double bound = static_cast<double>(kPeakBaseMegabytes) * 1024 +
                         static_cast<double>(kPeakPerInputByte) * static_cast<double>(inputbytes) / 1024;
    if (static_cast<double>(peakkilobytes) <= bound) return {};
    return "held " + std::to_string(peakkilobytes / 1024) + " MB at its peak for " + std::to_string(inputbytes / 1024) +
           " KB of input; the bound is " + std::to_string(static_cast<long>(bound / 1024)) + " MB (" +
           std::to_string(kPeakBaseMegabytes) + " MB and " + std::to_string(kPeakPerInputByte) +
           " bytes for each byte of input)";
}

}  // namespace kelvor::fuzz
