#pragma once
// What an output writer's pass over the observation store walks and reads,
// in place of the run; runwriters.h has the run's form.
#include <functional>

namespace kelvor {

class ObservationStore;
class PassControl;
struct ModelArrays;
struct PassTables;
struct Settings;

// The store, the arrays each observation is fetched into, the tables it is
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
