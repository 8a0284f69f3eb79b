#pragma once
// Runs the minikel program as a user would, capturing what it prints.
#include <string>
#include <vector>

namespace kelvor::test {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs minikel with `args` in the folder `cwd`.
ProgramRun runminikel(const std::vector<std::string>& args, const std::string& cwd);

// A fresh private folder for one test, removed by the caller.
std::string scratchfolder();
std::string readfile(const std::string& path);
void writefile(const std::string& path, const std::string& content);

}  // namespace kelvor::test
