#pragma once
// One kelform run: the command line, the keyword file, the $Spinput import,
// the label pass, the specification file and the data pass, each phase
// announced in the log, then the counts and the end of the run.
#include <string>
#include <vector>

#include "tools/kelform/fileprompt.h"
#include "tools/kelform/runhost.h"

namespace kelvor::kelform {

struct RunSetup {
    std::vector<std::string> args;  // one token each, as the shell left them
    std::string workingfolder;      // bare names are completed with it
    Launchers launchers;
    bool headless = false;  // no window: batch mode from the start
};

struct RunOutcome {
    int status = 1;        // 0 after a normal end, 1 after an error or a prompt that gave up
    bool batch = false;    // the program ends by itself
    bool stopped = false;  // the window was closed during the run
    std::string spoutput;  // the specification file written, for the editor
};

RunOutcome kelformrun(RunHost& host, const RunSetup& setup);

}  // namespace kelvor::kelform
