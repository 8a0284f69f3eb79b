#pragma once
// Stop signals (SIGTERM, SIGINT, SIGHUP). The first one only raises a flag
// that the run's key poll reads, so the run stops the way the stop key stops
// it. A second one ends the program at once: its handler can only use
// async-signal-safe calls, so it ends the started programs recorded
// beforehand, deletes paths recorded beforehand (the work folder's files,
// unfinished output files, then the work folder) and writes a line prepared
// beforehand.
#include <string>
#include <sys/types.h>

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
// blocked them); a signal held back until here is taken at once. Call it as
// the first statement of main, on the main thread, before Qt or any thread
// starts. The signals are taken on that thread only: another thread that
// gets one passes it on to the main thread and holds them back from then on,
// so that StopSignalsHeld on the main thread holds every stop back.
// Calling it again (a window taking stops at its polls) changes the mode only.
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
// A folder wholly ours whose contents another program makes under names we
// cannot know (R's session folder): the second signal deletes what it holds,
// two levels deep, before the folders.
void recordhardstoptree(const std::string& path);
// Withdraws `path` (recorded by any of the three) from what the second
// signal deletes: it was handed to a program that outlives us. Call it with
// the signals held.
void forgethardstop(const std::string& path);

// A started program that writes for us (a companion): the second signal ends
// its process group (SIGTERM, a short wait, then SIGKILL) before deleting
// the paths, so that nothing writes them again. Forget it once collected.
void recordhardstopchild(pid_t child);
void forgethardstopchild(pid_t child);

// The line the second signal writes to standard error ("" for none): what
// was stopped and what was not written, prepared whenever that changes.
void sethardstopline(const std::string& line);
// Holds the stop signals back for its lifetime (they arrive at its end), so
// that a file made and recorded within it is never made without being
// recorded. On the main thread, which alone takes them, it holds back every
// stop signal of the program.
class StopSignalsHeld {
public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

private:
    unsigned long long saved_[16];  // the earlier signal mask (a sigset_t)
};

// Deletes every recorded file, then what the recorded trees hold, then every
// recorded folder (when empty). Async-signal-safe.
void hardstopcleanup() noexcept;

}  // namespace kelvor::platform
