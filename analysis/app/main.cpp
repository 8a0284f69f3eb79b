#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "analysis/app/consolehost.h"
#include "analysis/app/window/guihost.h"
#include "analysis/run/commandline.h"
#include "analysis/run/rundriver.h"
#include "analysis/state/analysis.h"
#include "common/platform/stopsignals.h"

namespace {

// Whether a window can be shown: a display, or a Qt platform chosen by the user.
bool displayavailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* v = std::getenv(name);
        if (v != nullptr && *v != '\0') return true;
    }
    return false;
}

// Before the shared libraries' own start-up code, which takes a noticeable
// time on a loaded machine: a stop signal there would otherwise end the
// program by its default action, with no status 2 and no line. The
// executable's pre-initialisers run once the libraries are loaded, before
// any of their constructors; the handler's state is constant-initialised.
void takestopsignalsearly(int, char**, char**) { kelvor::platform::installstopsignals(); }
__attribute__((section(".preinit_array"), used)) void (*const kTakeStopSignalsEarly)(int, char**,
                                                                                     char**) = takestopsignalsearly;

}  // namespace

int main(int argc, char** argv) {
    // First of all, on the main thread before any other starts: a stop signal
    // ends the run at its next poll rather than at once, so that the work
    // folder goes and no half-written file replaces a user's file.
    kelvor::platform::installstopsignals();
    std::vector<std::string> args(argv + 1, argv + argc);
    // Batch mode is decided before any window exists: a batch run needs no
    // display, and neither does a run where no display is there to show one.
    if (!kelvor::parsecommandline(args).batch && displayavailable()) return kelvor::runwindowed(argc, argv, args);
    kelvor::ConsoleHost host(std::cout, std::cerr);
    kelvor::Analysis analysis(host);
    kelvor::RunEnd end = kelvor::runanalysis(analysis, args);
    return kelvor::exitstatus(end);
}
