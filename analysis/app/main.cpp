#include <iostream>
#include <string>
#include <vector>

#include "analysis/app/consolehost.h"
#include "analysis/core/analysis.h"
#include "analysis/run/rundriver.h"
#include "common/platform/stopsignals.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // A stop signal ends the run at its next poll rather than at once, so that
    // the work folder goes and no half-written file replaces a user's file.
    kelvor::platform::installstopsignals();
    kelvor::ConsoleHost host(std::cout, std::cerr);
    kelvor::Analysis analysis(host);
    kelvor::RunEnd end = kelvor::runanalysis(analysis, args);
    return kelvor::exitstatus(end);
}
