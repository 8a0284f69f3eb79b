#include <iostream>
#include <string>
#include <vector>

#include "analysis/app/consolehost.h"
#include "analysis/core/analysis.h"
#include "analysis/run/rundriver.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    kelvor::ConsoleHost host(std::cout, std::cerr);
    kelvor::Analysis analysis(host);
    kelvor::RunEnd end = kelvor::runanalysis(analysis, args);
    return kelvor::exitstatus(end);
}
