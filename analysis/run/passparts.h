#pragma once
// What the passes of the estimation and the fit over the observation store
// read and fill: the store with the side of the run that polls, marks and
// stops a pass, the arrays, the estimation state and the settings. A caller
// that holds the run hands over `RunPassParts` (runparts.h); a test or a
// benchmark may make its own.
#include <functional>
#include <string_view>

namespace kelvor {

class ObservationStore;
class PassControl;
struct EstimationState;
struct ModelArrays;
struct ModelTables;
struct PassTables;
struct RunControl;
struct Settings;

struct PassParts {
    ObservationStore& store;
    PassControl& control;
    ModelArrays& arrays;
    EstimationState& estim;
    const ModelTables& models;
    const Settings& settings;
    // The estimation phase, the Finish request and the stop, read where they
    // stand while the pass runs (no call per observation).
    const RunControl& run;
    std::string_view supportsite;
    // A Finish request met by a pass that checks the subsets ends the check:
    // Subsets= goes off and the request is taken back, the iterations go on.
    std::function<void()> endsubsetcheck;
};

// The tables the pass evaluates its observations against.
PassTables passtables(const PassParts& p);

}  // namespace kelvor
