#pragma once
// Runs the minikel program as a user would, capturing what it prints.
#include <map>
#include <string>
#include <vector>

#include "tests/support/scratch.h"

namespace kelvor::test {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs minikel with `args` in the folder `cwd`.
ProgramRun runminikel(const std::vector<std::string>& args, const std::string& cwd);
// Runs any program the same way (a copy of minikel, a companion program).
ProgramRun runprogram(const std::string& program, const std::vector<std::string>& args, const std::string& cwd);

// The anchored element values of an anchor file: "facet/element" -> measure.
std::map<std::string, double> anchoredvalues(const std::string& text);

}  // namespace kelvor::test
