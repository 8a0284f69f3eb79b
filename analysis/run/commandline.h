#pragma once
// Minikel's command line: up to five positional file names (specification,
// report, anchor, residual and graph output), any number of keyword=value
// extra specifications, ";" comments and the batch switch.
#include <array>
#include <string>
#include <vector>

namespace kelvor {

struct RunControl;
struct SpecState;

struct CommandLine {
    std::array<std::string, 5> slots;     // specification, report, anchor, residual, graph
    std::vector<std::string> extraspecs;  // "keyword=value" items, each argument whole
    bool batch = false;
    std::string commentline;  // the whole line when it holds ";;", with one blank
    int errornumber = 0;      // 17 too many names, 49 unclosed quote
};

// Parses the arguments as the shell left them: one token each; an empty
// argument is an empty positional slot.
CommandLine parsecommandline(const std::vector<std::string>& args);

// Applies the command line to the specification's file names and extra
// specifications, and its batch switch to the run control. Returns the error
// number (0 when none).
int readcommandline(SpecState& s, RunControl& run, const std::vector<std::string>& args);

}  // namespace kelvor
