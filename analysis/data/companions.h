#pragma once
// The companion programs beside minikel (graph programs, statport,
// sheetlink), the one routine that starts sheetlink, and the bounded waits for the programs a hand-over starts.
#include <string>
#include <sys/types.h>
#include <vector>

namespace kelvor {

class Host;
class PassControl;

// The program folder (programfolderof) followed by "/" and `name`.
std::string companionpath(std::string& programfolder, const std::string& name);

// The companion's full path, or "" after the warning "F63 Module " + path +
// " not found. Kelvor is not installed correctly." to `control`.
std::string findcompanion(std::string& programfolder, PassControl& control, const std::string& name);

// How a wait for a started child ended.
struct ChildEnd {
    bool ended = false;     // the child ended by itself
    int exitstatus = -1;    // its exit status when it exited normally
    bool stopped = false;   // the run stopped meanwhile; the child was ended
    bool timedout = false;  // the limit passed; the child was ended
};

// Waits for our own child `child`, polling `control` about every 100 ms; a
// stop of the run (a stop the poll throws, or `control` stopping) or
// `limitseconds` passing ends the child (SIGTERM, then SIGKILL) so that
// nothing keeps running unwatched.
ChildEnd waitchild(PassControl& control, pid_t child, double limitseconds);

struct SheetlinkStart {
    pid_t process = 0;                 // 0 when nothing was started
    std::vector<std::string> command;  // the program and its arguments
};

// Starts sheetlink with the code, the variant and one file, as three
// arguments (a path with blanks stays one argument), without waiting:
// "Launching Excel ....", then "Ready ....". A missing program gives the F63
// warning, a failed start "Call failed to " + its path. The caller decides
// whether to record the process. The lines and the window's events before
// the start (where a stop may end the run) go to `control`; `host` takes the
// window's events after it, which never end the run. A sheetlink the run
// `waited` for (it writes an output) is bound to the run; another one, which
// shows the user a workbook, is the user's.
SheetlinkStart runsheetlink(std::string& programfolder, PassControl& control, Host& host, const std::string& code,
                            const std::string& variant, const std::string& file, bool waited);

// Ten minutes: how long a hand-over waits for a companion at most.
inline constexpr double kHandoverWaitSeconds = 600;

}  // namespace kelvor
