#pragma once
// Stop signals (SIGTERM, SIGINT, SIGHUP). The first one only raises a flag
// that the run's key poll reads, so the run stops the way the stop key stops
// it. A second one ends the program at once: its handler can only use
// async-signal-safe calls, so it deletes paths recorded beforehand (the
// work folder's files, unfinished output files, then the work folder).
#include <string>

namespace kelvor::platform {

// How a program takes a stop signal. Minikel's run polls for it (`polled`):
// the first signal raises the flag and the run stops the way the stop key
// stops it; a second one ends the program at once. A program that does not
// poll (the companion programs) ends on the first signal (`immediate`).
// Ending at once deletes the recorded temporary files and exits with status
// 2; the earlier outputs stay, since every output replaces its earlier file
// only when complete.
enum class StopMode { polled, immediate };

// Installs the handlers and lets the stop signals through (a parent may have
// blocked them); a signal held back until here is taken at once. Call it
// first thing in main, before Qt or any reading.
void installstopsignals(StopMode mode = StopMode::polled);
// Stop signals received since the handlers were installed.
int stopsignalcount();

// The status a stop signal ends the program with: 2 until a program has put
// its new file in place, after which it ends 0 (set it with the signals held
// around the final rename, so that no signal falls between the two).
void setstopstatus(int status);

// Paths the second signal deletes. Recording is a no-op until the handlers
// are installed; a path recorded twice, or deleted meanwhile, does no harm.
void recordhardstopfile(const std::string& path);
void recordhardstopfolder(const std::string& path);
// Holds the stop signals back for its lifetime (they arrive at its end), so
// that a file made and recorded within it is never made without being
// recorded.
class StopSignalsHeld {
public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

private:
    unsigned long long saved_[16];  // the earlier signal mask (a sigset_t)
};

// Deletes every recorded file, then every recorded folder (when empty).
// Async-signal-safe.
void hardstopcleanup() noexcept;

}  // namespace kelvor::platform
