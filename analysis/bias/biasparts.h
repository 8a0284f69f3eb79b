#pragma once
// What a bias/interaction analysis reads, fills and writes to, and the run's
// side of it: the progress line and key poll, the pending error, the stop,
// its passes over the observations and the start of the chart builder. A caller that holds the run hands over
// the run's forms (analysis/output/biasrun.h); a test may make its own.
#include <functional>
#include <string>

namespace kelvor {

struct BiasPass;
class FileSink;
struct FitState;
struct ModelArrays;
class PassControl;
class ReportSink;
struct ReportState;
struct RunControl;
struct Settings;
struct TableState;

// The run's store and programs as the analysis uses them: its passes over
// the observations and the start of the chart builder.
class BiasServices {
public:
    virtual ~BiasServices() = default;
    // Runs `pass` over the run's store and arrays, then ends its bar: the key
    // poll, the rest of the progress marks and "<". False when the run stops.
    virtual bool pass(const std::function<bool(const BiasPass&)>& pass) = 0;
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
    // The run's side: the progress line and key poll, the pending error, the
    // Finish request, the stop and the failures.
    PassControl& control;
    BiasServices& services;
};

}  // namespace kelvor
