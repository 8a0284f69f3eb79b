#pragma once
// Run-control variables that every step of a run tests: the stop state, the
// pending error, cancellation and the step commands of the estimation.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

struct RunControl {
    std::int32_t runstate = 0;       // 0 idle or running, 1 a key poll in progress, 2 stop
    std::int16_t errornumber = 0;    // pending error; -1 operation cancelled
    std::int32_t cancelled = 0;      // -1 once the user cancelled or the window closes
    std::int32_t interrupted = 0;    // -1 once a stop signal (or the stop key) stopped the run:
                                     // its report and output files are discarded
    std::int32_t closingphase = 0;   // 0 running, 1 shutting down, 2 shutdown finished
    std::int32_t windowshown = 0;    // -1 once the main window was shown
    std::int32_t paused = 0;         // -1 while paused
    std::int16_t fastforward = 0;    // -1: finish the current action soon
    std::string pendingkey;          // "+" or "-" until the next key poll
    std::int32_t iterating = 0;      // -1 while estimation or bias iterations run
    // estphase: 0 starting or recounting, 1 PROX, 2 JMLE, 3 after the
    // estimation, 4 bias analysis ("after the estimation" is 3 or more)
    std::int32_t estphase = 0;
    std::int32_t pollcount = 0;      // progress steps since the last key poll
    float stepfactor = 1.0f;         // damping of the estimation steps
    float newton = 0.0f;             // Newton-Raphson step size; 0 curve fitting
    std::int32_t progressdue = 0;    // -1 when a progress mark is due
    std::int32_t progressticks = 0;
    std::string restartcmd;          // program to run after the shutdown
    std::vector<std::string> restartargs;  // its arguments, each one whole
    std::string batch = "N";         // "Y" batch mode
    std::int16_t notimer = 0;        // -1 when waits cannot sleep
    float starttime = 0.0f;          // seconds since midnight when the run (re)started
    std::int32_t driving = 0;        // above 0 while the run driver runs: a stop is thrown to it
};

// Whether the run is stopping (see raisestop).
inline bool stopping(const RunControl& r) { return r.runstate == 2; }

}  // namespace kelvor
