#pragma once
// Child processes, started from a program path and an argument vector and
// never through a shell, so no argument can change what is run. Every
// program we start is the first of a process group of its own, so that a stop
// reaches what it starts in turn (R's start script starts R) and a terminal's
// Ctrl-C reaches only us: we end our children ourselves.
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kelvor::platform {

struct ProcessResult {
    bool started = false;
    int exitStatus = -1;  // the child's exit status when it exited normally
    int signal = 0;       // the signal that ended it, else 0
    std::string error;    // why it could not be started
};

// Starts `program` with `args` (argv[1..]) without waiting. Returns the child
// id, or -1 with `error` set. A program without "/" is looked up on PATH. The
// child gets `environment` ("NAME=value" entries) when given, else ours. With
// `errorfile` set, the child's standard error goes to that file.
pid_t startProcess(const std::string& program, const std::vector<std::string>& args, std::string* error = nullptr,
                   const std::vector<std::string>* environment = nullptr, const std::string& errorfile = {});

// Starts a companion that writes for us and is waited for (statport,
// sheetlink writing a workbook, R), like startProcess but bound to us: the
// kernel sends it SIGTERM when the starting thread ends, however it ends (a
// kill, a crash), and a second stop signal ends its group. A program the
// user keeps (a graph window, an editor) is started unbound. With `capture`
// set, its standard input is /dev/null and its standard output and error go
// to that file (created or emptied).
pid_t startCompanion(const std::string& program, const std::vector<std::string>& args, std::string* error = nullptr,
                     const std::vector<std::string>* environment = nullptr, const std::string& capture = {});

// Starts `program` like startProcess, in the folder `workingFolder` (unchanged
// when empty) and with `environment`'s NAME=value entries added to, or
// replacing, the program's own environment.
pid_t startProcessIn(const std::string& program, const std::vector<std::string>& args, const std::string& workingFolder,
                     const std::vector<std::string>& environment, std::string* error = nullptr);

// Starts the program bound to us (as startCompanion) and waits for it,
// calling `poll` about every `pollMilliseconds` while it runs; `poll`
// returning false or throwing abandons the wait and ends the child
// (endProcessGroup).
ProcessResult runAndWait(const std::string& program, const std::vector<std::string>& args,
                         const std::function<bool()>& poll = {}, int pollMilliseconds = 100,
                         const std::vector<std::string>* environment = nullptr, const std::string& errorfile = {});

// runAndWait with the child's standard error collected into `errors`, held
// in memory rather than in a file, so that a full disk cannot lose it: its
// last 64 KB (whole lines), and before them the first line that starts
// with `marker` when the tail no longer holds it (CollectedErrors).
ProcessResult runAndCollect(const std::string& program, const std::vector<std::string>& args,
                            const std::function<bool()>& poll, int pollMilliseconds, std::string& errors,
                            const std::string& marker = {});

// Ends our child `child` and its process group: SIGTERM to the group, up to
// `graceMilliseconds` for the child to end, then SIGKILL to what is left.
// Returns the child's wait status (0 when it was not ours to wait for).
int endProcessGroup(pid_t child, int graceMilliseconds = 1000);

// Our environment with `added`'s NAME=value entries added to it or replacing
// entries of the same name.
std::vector<std::string> withentries(const std::vector<std::string>& added);

// The entries R must be started with on top of ours: R's own start script
// passes TMPDIR through the shell without quotes, so a TMPDIR with anything
// but letters, digits and "/._-" (a blank, a quote) becomes /tmp, where R
// makes its own private session folder. Empty when ours is safe.
std::vector<std::string> rtmpdirentries();

// The environment to start R with: ours with rtmpdirentries().
std::vector<std::string> renvironment();
// The same with R's session folder made in `folder` (R, ended by a signal,
// leaves it behind), or as renvironment() when R's start script cannot take
// that folder's name.
std::vector<std::string> renvironmentin(const std::string& folder);

// The programs a run started and keeps open; closeAll() ends those still
// running with their process groups (SIGTERM, a short wait, then SIGKILL).
// Only our own children's groups are ever signalled.
class StartedProcesses {
public:
    void add(pid_t child);
    // A child whose starter collects it itself, for its exit status (a
    // window's editor): ended here, never collected by reapEnded.
    void addWatched(pid_t child);
    // Forgets the list (a new run starts its own); the children still
    // running but the watched ones go to collectwhenended, so that none is
    // left defunct when it ends.
    void clear();
    std::size_t size() const { return children_.size(); }
    void reapFinished();
    // Collects the children that have ended, but the watched ones, so that
    // none stays defunct while the run goes on.
    void reapEnded();
    void closeAll(int graceMilliseconds = 1000);

private:
    // Forgets the children that have ended, collecting them; the watched
    // ones are left running in the list with `keepwatched`.
    void reap(bool keepwatched);
    std::vector<pid_t> children_, watched_;
};

// Children that nobody waits for (a document opener, an editor or a program
// left to the user, a program of an earlier run), kept in one list of the
// process. collectended() collects those that have ended; only these ids are
// ever waited for, never any child (waitpid(-1)), so a child another part
// waits for keeps its exit status for it. Calls come from any thread.
void collectwhenended(pid_t child);
// Collects the children of collectwhenended that have ended, without
// waiting; returns how many still run. Programs with a window call it on a
// timer.
std::size_t collectended();

// The desktop's text editor as a command line (a program and fixed arguments):
// $VISUAL, else $EDITOR, else xdg-open, the desktop's program for the file.
std::string desktopeditor();

// Finds a program on PATH ("" when absent); a name with "/" is returned as it is
// when the file is executable.
std::string findProgram(const std::string& name);

// The running program's file, every link resolved; "" when the system
// cannot tell. The one reading of it: the programs' own folders come from here.
std::string ownpath();

// The running program's folder, where the suite's programs and their help
// are found; the current folder when it cannot be read.
std::string ownfolder();

}  // namespace kelvor::platform
