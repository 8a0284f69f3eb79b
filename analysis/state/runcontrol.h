#pragma once
// Run-control variables that every step of a run tests: the stop state, the
// pending error, cancellation and the step commands of the estimation.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

// Where the run stands between its key polls.
enum class RunState {
    running,   // idle or running
    polling,   // a key poll is in progress (a nested poll returns at once)
    stopping,  // the run stops: the driver ends it at its next step
};

// The shutdown, which the driver (or the window's close after a run) does once.
enum class ClosingPhase {
    open,     // the run's files are open
    closing,  // the shutdown is under way
    closed,   // the shutdown is finished
};

// A step command of the estimation, waiting for the next key poll.
enum class StepCommand {
    none,
    bigger,   // bigger changes between iterations
    smaller,  // smaller changes between iterations
};

// The stage of the estimation. The stages follow in this order, so that
// `>= EstimationPhase::afterestimation` means the estimation is finished.
enum class EstimationPhase {
    starting,         // starting, or recounting the scores
    prox,             // PROX iterations
    jmle,             // JMLE iterations
    afterestimation,  // the estimation is finished
    bias,             // a bias analysis
};

// The pending error of an operation the user cancelled.
inline constexpr std::int16_t kOperationCancelled = -1;
// The catch level while no place catches a stop.
inline constexpr std::int32_t kNoCatchLevel = -1;

struct RunControl {
    RunState runstate = RunState::running;
    std::int16_t errornumber = 0;  // pending error, 0 none (or kOperationCancelled)
    bool cancelled = false;        // the user cancelled or the window closes
    bool interrupted = false;      // a stop signal (or the stop key) stopped the run:
                                   // its report and output files are discarded
    bool outputfailed = false;     // an output other than the report could not be
                                   // written: the run fails, its report is still written
    ClosingPhase closingphase = ClosingPhase::open;
    bool windowshown = false;  // the main window was shown
    bool paused = false;
    bool fastforward = false;                     // finish the current action soon
    StepCommand pendingstep = StepCommand::none;  // until the next key poll
    bool iterating = false;                       // estimation or bias iterations run
    EstimationPhase estphase = EstimationPhase::starting;
    std::int32_t pollcount = 0;  // progress steps since the last key poll
    float stepfactor = 1.0f;     // damping of the estimation steps
    float newton = 0.0f;         // Newton-Raphson step size; 0 curve fitting
    bool progressdue = false;    // a progress mark is due
    std::int32_t progressticks = 0;
    std::string restartcmd;                // program to run after the shutdown
    std::vector<std::string> restartargs;  // its arguments, each one whole
    bool batch = false;                    // batch mode
    bool notimer = false;                  // waits cannot sleep
    float starttime = 0.0f;                // seconds since midnight when the run (re)started
    std::int32_t driving = 0;              // above 0 while the run driver runs
    // The host's dispatch level of the innermost place that catches a stop or
    // a failure (the driver, a window handler); kNoCatchLevel while none does.
    std::int32_t catchlevel = kNoCatchLevel;
};

// Whether the run is stopping.
inline bool stopping(const RunControl& r) { return r.runstate == RunState::stopping; }

}  // namespace kelvor
