#pragma once
// State of the report output of one run: the report line, the screen
// writers, the held warnings, the progress line and the numbered files.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/state/outputfiles.h"
#include "common/supportsite.h"

namespace kelvor {

struct ReportState {
    // Report line
    std::string reporton = "Y";  // `reporting`: "N" drops report lines
    std::string reportdefault = "Y";
    std::string outputline;  // the line being built
    std::string failedfile;  // error 50's file and the system's reason, "" when none
    std::string tablehead;
    std::string reportfilename;    // the report file (file 1), "" when none is open
    std::int16_t screenmode = 0;   // non-zero: report lines go to the screen
    std::int32_t htmlstarted = 0;  // the HTML prefix is written once per file

    // Warnings shown before the report has its heading (`pendingwarnings`),
    // entries from 1; Table 1 prints them under " Messages:".
    std::vector<std::string> messages{std::string()};
    bool messagesout = false;  // `reportbegun`: later warnings go straight to the report

    // Screen: the colour of the last text put into the report box
    std::uint32_t lastcolour = 0;

    // Progress line
    std::int32_t progressactive = 0;
    std::uint32_t progresstime = 0;          // millisecond tick of the last mark
    std::int32_t progresscount = 0;          // marks on the current screen line
    std::uint32_t (*tickcount)() = nullptr;  // null: the system's clock; tests set their own

    // Files
    OutputFiles outputfiles;
    std::vector<std::string> inputfiles;  // absolute paths of the input files opened so far
    std::string datafilename;             // the data file being read, set by the data-file loop
    std::string supportsite = kSupportsite;

    std::string residualtext, changetext, sharetext;  // pending iteration messages

    // Measure range of every Table 8 chart (user units relative to each
    // scale): starts at 0 and is only ever widened during a run.
    float curvelow = 0, curvehigh = 0;
};

}  // namespace kelvor
