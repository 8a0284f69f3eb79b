#pragma once
// plotmill64's start-up without its window: the version texts, the help page,
// the command line, the display flags of the requested graph type and the
// reading of the hand-over file. The program's window layer shows what it
// reports and opens the graph window when it succeeds.
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kelvor::platform {
class StartedProcesses;
}

namespace kelvor::plotmill64 {

struct DisplayState;
struct GraphData;

// The program's own version.
inline constexpr int kVersionMajor = 5, kVersionMinor = 4, kVersionPatch = 1;
// The help topic of every window of the program.
inline constexpr const char* kHelpTopic = "Graph_Window";

// Where start-up messages go: a modal box, or standard error when nobody is
// there to answer.
class StartupHost {
public:
    virtual ~StartupHost() = default;
    virtual void message(const std::string& text, const std::string& title) = 0;
};

// "plotmill64 5.4.1" from the program file's path (".exe" dropped), and
// "5.4.1-24"; the program folder; the help page when the suite's help folder
// holds it.
void programtexts(const std::string& programpath, DisplayState& s);

// The command line: argv[1]'s leading number cut toward zero is the graph
// type, the other arguments joined by one blank and dequoted the path.
struct CommandLine {
    bool empty = true;  // no argument at all
    std::int64_t code = 0;
    std::string path;
};
CommandLine parsecommandline(const std::vector<std::string>& args);

// The curve flags of graph-type code `code`, and `actiontype` (12 becomes 2).
void initialflags(std::int64_t code, DisplayState& s);

// The whole start-up before the window: true when the window is to open;
// false after a message (the program then ends with status 1).
bool startup(const std::vector<std::string>& args, StartupHost& host, DisplayState& s, GraphData& g);

// The graph window's title: "Graphs " and the path without its extension
// (the last "." after the last "/").
std::string graphcaption(const std::string& path);

// Shows the help page in the desktop's viewer, recorded among the program's
// own children; nothing when there is no help page or nobody to read it.
pid_t HelpProcessor(const DisplayState& s, platform::StartedProcesses& processes);

}  // namespace kelvor::plotmill64
