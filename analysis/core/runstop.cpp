/*
 * Marks a stop in RunControl and throws it when the innermost Catching was made at the current
 * dispatch level and closing has not begun; otherwise the mark waits for a later stopifmarked.
 * Each Catching saves the level it found and restores it, so nested ones must end in reverse
 * order.
 */
#include "analysis/core/runstop.h"

#include "analysis/state/analysis.h"

namespace kelvor {

bool catchable(const Analysis& a) {
    const RunControl& r = a.run;
    return r.catchlevel != kNoCatchLevel && r.catchlevel == a.host.dispatching() &&
           r.closingphase == ClosingPhase::open;
}

void raisestop(Analysis& a) {
    RunControl& r = a.run;
    r.cancelled = true;
    r.runstate = RunState::stopping;
    if (catchable(a)) throw RunStop{};
}

void stopifmarked(Analysis& a) {
    if (stopping(a)) raisestop(a);
}

void pumpmessages(Analysis& a) {
    a.host.pumpMessages();
    stopifmarked(a);
}

Catching::Catching(Analysis& a) : run_(a.run), outer_(a.run.catchlevel) { run_.catchlevel = a.host.dispatching(); }

Catching::~Catching() { run_.catchlevel = outer_; }

Driving::Driving(Analysis& a) : ScopedCount(a.run.driving), Catching(a) {}

}  // namespace kelvor
