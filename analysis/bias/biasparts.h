#pragma once
// What a bias/interaction analysis reads, fills and writes to, and the run's
// side of it: its passes over the observations, the pending error, the stop
// and the start of the chart builder. A caller that holds the run hands over
// the run's forms (analysis/output/biasrun.h); a test may make its own.
#include <functional>
#include <string>

#include "analysis/core/failuresink.h"

namespace kelvor {

struct BiasPass;
class FileSink;
struct FitState;
struct ModelArrays;
class PairwiseControl;
class ProgressControl;
class ReportSink;
struct ReportState;
struct RunControl;
struct Settings;
struct TableState;

class BiasControl : public FailureSink {
public:
    // Runs `pass` over the run's store and arrays, then ends its bar: the key
    // poll, the rest of the progress marks and "<". False when the run stops.
    virtual bool pass(const std::function<bool(const BiasPass&)>& pass) = 0;
    // Shows an error a step left pending; it may stop the run.
    virtual void errorcheck() = 0;
    // Ends a Finish request, then the key poll; it may stop the run.
    virtual void finishoff() = 0;
    // Stops the run with `message` in the message window.
    virtual void stop(const std::string& message) = 0;
    // Starts the chart builder with the bias-plot file at `path`, keeping it
    // among the run's programs.
    virtual void startchart(const std::string& path) = 0;
};

struct BiasParts {
    Settings& settings;
    ModelArrays& arrays;
    TableState& tables;        // the layout, summary sets and sort keys of the tables
    ReportState& reportstate;  // the table heading and the pending iteration lines
    RunControl& run;           // the phase, the Finish request, the pending error, the stop
    const FitState& fit;       // Table 5's S.D.s, for Table 11's variance lines
    const std::string& rundate;
    ReportSink& report;
    FileSink& files;
    BiasControl& control;
    ProgressControl& progress;  // Table 14's progress line
    PairwiseControl& pairwise;  // the run's side of Table 14
};

}  // namespace kelvor
