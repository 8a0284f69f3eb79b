#pragma once
// plotmill32's start-up: the command line, the check that the hand-over file
// exists, the curve flags of the requested graph type, the program title, and
// the chain reader, graph-type table, axis set-up and the model curves of the
// first item with the first replot. Each step of the chain runs under its own
// trap. The result is the exit status when the program is to end, nothing
// when the graph window takes over.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvor::plotmill32 {

class EngineHost;
struct GraphState;

// argv[1]'s leading number rounded half to even is the graph type (0 when
// there is none, or it is no int32_t); the other arguments, joined by
// blanks and without quotes around them, the path.
struct CommandLine {
    bool empty = true;  // nothing but blanks
    std::int32_t code = 0;
    std::string path;
};
CommandLine parsecommandline(const std::vector<std::string>& args);

// The curve flags of graph type `code`; returns the first graph type (12 is 2).
std::int32_t initialflags(std::int32_t code, GraphState& s);

// "Graphs " and the three characters of the path that begin 8 before its end;
// of a shorter path, those of them that exist.
std::string programtitle(const std::string& path);

// The program file's name without its extension.
std::string exenamefrom(const std::string& programpath);

std::optional<int> Main(const std::vector<std::string>& args, EngineHost& host, GraphState& s);

}  // namespace kelvor::plotmill32
