#pragma once
// Runs a program of the suite as a user would, capturing what it prints.
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kelvor::test {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `program` with `args` in the folder `cwd`, without a display and with
// a fresh settings folder (XDG_CONFIG_HOME) of its own unless `environment`
// ("NAME=value") names them; `during` is called while the program runs, with
// its process id and the file that collects its standard output.
ProgramRun runprogram(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                      const std::vector<std::string>& environment = {},
                      const std::function<void(pid_t, const std::string&)>& during = nullptr);

// The names of `parent`'s defunct children (state Z, waiting to be collected),
// read from /proc.
std::vector<std::string> defunctchildren(pid_t parent);

// Waits, boundedly, until `parent` has no child named `name` ("" for any)
// left, running or defunct, calling `between` (an event loop's turn) between
// looks; the names of those left defunct then.
std::vector<std::string> defunctafterwait(pid_t parent, const std::string& name = {},
                                          const std::function<void()>& between = {});

}  // namespace kelvor::test
