#pragma once
// The state of one kelinput run, shared by the start-up, the readers and the
// message window.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/platform/pendingfile.h"
#include "common/platform/process.h"

namespace kelvor::kelinput {

struct KelinputState;

// Shows the message window modally with its text already complete; flags 1
// offer Continue?, 2 Cancel. The window sets or clears the abort flag.
using MessageWindow = std::function<void(KelinputState& s, const std::string& text, int flags)>;

struct KelinputState {
    std::string programname = "kelinput";  // the program's file name without extension
    std::string programfolder;
    std::string workfile;   // the command-line argument; also the output's path
    std::string package;    // work-file line 1
    std::string datafile;   // line 2: the file to convert
    std::string worksheet;  // line 4, kept as text for the window's caption
    std::string helpfile;
    std::string datetext;  // the data file's last change, "YYYY-MM-DD HH:MM:SS"
    std::string sourcename;
    std::string idtext;
    std::int32_t variablecount = 0;
    std::int32_t casecount = 0;
    std::vector<std::string> variablenames;
    std::string problem;     // a problem the reader reports, shown by the start-up
    std::int32_t abort = 0;  // 0 or -1: every routine returns at once while set
    bool ended = false;      // the run has ended
    std::string spreadsheetversion;
    int helpcontext = 0;  // the message window's help context

    // Help viewers started from the message window: our own children only.
    platform::StartedProcesses helpprocesses;
    std::string helpviewer = "xdg-open";
    MessageWindow window;  // none, or unattended: messages go to standard error

    // The kelinput output, written under a temporary name beside the work
    // file; it takes the work file's place when the run ends.
    platform::PendingFile pending;
    std::FILE* output = nullptr;
    bool converted = false;  // the reader completed its conversion
    // The lines written stay, though the conversion is not complete (rows
    // read before a damaged part, R's own table, the R-not-found line).
    bool keepoutput = false;
};

}  // namespace kelvor::kelinput
