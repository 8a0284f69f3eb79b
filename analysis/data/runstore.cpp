/*
 * Connects the observation store and the pass routines to one run, by turning their callbacks for
 * failures, screen lines, key polling and stops into calls on the shared Analysis. The state stays
 * in the Analysis, so the wrappers can be created afresh for each call.
 */
#include "analysis/data/runstore.h"

#include "analysis/core/errorreporter.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/runstop.h"
#include "analysis/core/screenwriters.h"
#include "analysis/core/specerrors.h"
#include "analysis/core/workfiles.h"
#include "analysis/data/fastforward.h"
#include "analysis/state/analysis.h"

namespace kelvor {

void RunStoreFailures::workfileproblem(const std::string& text) { kelvor::workfileproblem(a_, text); }

// The object is its own failure sink: the store part reports back through the RunStoreFailures
// part.
RunStore::RunStore(Analysis& a) : RunStoreFailures(a), ObservationStore(a.store, *this) {}

void RunPassControl::step() {
    RunControl& r = a_.run;
    r.pollcount += 1;
    // Keys are polled on every 101st step, counted from the last reset.
    if (r.pollcount > 100) {
        keypoll(a_);
        r.pollcount = 0;
    }
}

void RunPassControl::restartsteps() { a_.run.pollcount = 0; }

void RunPassControl::pump() { pumpmessages(a_); }

void RunPassControl::finishoff() { fastforwardoff(a_); }

void RunPassControl::cancel() { a_.run.errornumber = kOperationCancelled; }

void RunPassControl::stop(const std::string& message) { problemstop(a_, message); }

void RunPassControl::show(const std::string& line) { RunReport(a_).show(line); }

void RunPassControl::warn(const std::string& line) { RunReport(a_).warn(line); }

PassTables passtables(const Analysis& a) {
    // The fair score flag needs both the "M" setting and a run that has reached the phase after
    // estimation.
    return passtables(a.arrays, a.models,
                      a.settings.fairscore == "M" && a.run.estphase >= EstimationPhase::afterestimation,
                      a.report.supportsite);
}

void startpass(Analysis& a) {
    RunPassControl control(a);
    startpass(a.store, a.settings.progresswidth, control);
}

void closepassbar(Analysis& a) {
    RunPassControl control(a);
    closepassbar(a.store, a.settings.progresswidth, control);
}

// Gathers the tables on each call; a loop can gather them once and use the overload below.
void nextobservation(Analysis& a) { nextobservation(a, passtables(a)); }

void nextobservation(Analysis& a, const PassTables& t) {
    RunStore store(a);
    RunPassControl control(a);
    nextobservation(store, a.arrays, t, control);
}

}  // namespace kelvor
