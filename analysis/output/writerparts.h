#pragma once
// What the output writers take in place of the run: where their lines go,
// and what a writer's pass over the observation store walks. runwriters.h
// has the run's forms of both.
#include <cstdint>
#include <functional>
#include <string>

#include "analysis/core/reportsink.h"

namespace kelvor {

class ObservationStore;
class PassControl;
struct ModelArrays;
struct PassTables;
struct Settings;

// Where a writer's lines go: numbered output files, or in screen mode the
// report; the report's side also takes the writer's failures and says when
// the run stops.
struct OutputLines {
    ReportSink& report;
    FileSink& files;
    bool screen = false;
    // One line to file `n`, or in screen mode to the report; false when the
    // run stops.
    bool put(int n, const std::string& line) const {
        if (screen) report.line(line);
        else files.print(n, line);
        return !report.stopping();
    }
};

// What a writer's pass over the observation store walks and reads: the
// store, the arrays each observation is fetched into, the tables it is
// evaluated against, the settings of the writer, and the run's side of the
// pass, which also takes the pass's failures.
struct StorePass {
    ObservationStore& store;
    ModelArrays& arrays;
    const Settings& settings;
    const PassTables& tables;
    PassControl& control;
    // The error left pending when the pass starts: reported in its place and
    // cleared; false when none was pending.
    std::function<bool()> pendingerror;
};

}  // namespace kelvor
