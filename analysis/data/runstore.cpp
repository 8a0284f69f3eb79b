#include "analysis/data/runstore.h"

#include "analysis/core/errorreporter.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/screenwriters.h"
#include "analysis/core/specerrors.h"
#include "analysis/core/workfiles.h"
#include "analysis/state/analysis.h"
#include "common/textutil.h"

namespace kelvor {

void RunStoreFailures::workfileproblem(const std::string& text) { kelvor::workfileproblem(a_, text); }

RunStore::RunStore(Analysis& a) : RunStoreFailures(a), ObservationStore(a.store, *this) {}

void RunPassControl::tick() {
    RunControl& r = a_.run;
    r.pollcount += 1;
    if (r.pollcount > 100) {
        keypoll(a_);
        r.pollcount = 0;
    }
}

void RunPassControl::restartticks() { a_.run.pollcount = 0; }

void RunPassControl::poll() { keypoll(a_); }

void RunPassControl::errorcheck() { kelvor::errorcheck(a_); }

void RunPassControl::mark(const std::string& marks) { showmark(a_, marks); }

bool RunPassControl::fastforward() const { return a_.run.fastforward; }

bool RunPassControl::stopping() const { return kelvor::stopping(a_); }

void RunPassControl::warn(const std::string& line) { warnline(a_, line); }

void RunPassControl::stop(const std::string& message) { problemstop(a_, message); }

PassTables passtables(const Analysis& a) {
    return passtables(a.arrays, a.models,
                      a.settings.fairscore == "M" && a.run.estphase >= EstimationPhase::afterestimation,
                      a.report.supportsite);
}

void startpass(Analysis& a) {
    RunPassControl control(a);
    startpass(a.store, a.settings.progresswidth, control);
}

void closepassbar(Analysis& a) {
    const std::int64_t missing = static_cast<std::int64_t>(a.settings.progresswidth) - a.store.passmarks;
    colourline(a, repchar(static_cast<long>(missing), "=") + "<");
}

void nextobservation(Analysis& a) { nextobservation(a, passtables(a)); }

void nextobservation(Analysis& a, const PassTables& t) {
    RunStore store(a);
    RunPassControl control(a);
    nextobservation(store, a.arrays, t, control);
}

void weightwarning(Analysis& a, std::int64_t record, float weight) {
    RunPassControl control(a);
    weightwarning(a.store, control, record, weight);
}

void passmismatch(Analysis& a, const PassTables& t) {
    RunPassControl control(a);
    passmismatch(control, t);
}

}  // namespace kelvor
