#pragma once
// Runs the minikel program as a user would, capturing what it prints.
#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

#include "tests/support/runprogram.h"
#include "tests/support/scratch.h"

namespace kelvor::test {

// Runs minikel with `args` in the folder `cwd`, without a display and with a
// fresh settings folder (XDG_CONFIG_HOME) of its own unless `environment`
// names them.
ProgramRun runminikel(const std::vector<std::string>& args, const std::string& cwd);
// The same with further environment variables ("NAME=value"); `during` is
// called while the program runs, with its process id and the file that
// collects its standard output.
ProgramRun runminikel(const std::vector<std::string>& args, const std::string& cwd,
                      const std::vector<std::string>& environment,
                      const std::function<void(pid_t, const std::string&)>& during);
// The anchored element values of an anchor file: "facet/element" -> measure.
std::map<std::string, double> anchoredvalues(const std::string& text);

}  // namespace kelvor::test
