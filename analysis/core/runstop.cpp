#include "analysis/core/runstop.h"

#include "analysis/state/analysis.h"

namespace kelvor {

void raisestop(Analysis& a) {
    RunControl& r = a.run;
    r.cancelled = -1;
    r.runstate = 2;
    // Once the shutdown began the driver is already handling the stop.
    if (r.driving > 0 && a.host.dispatching() == 0 && r.closingphase == 0) throw RunStop{};
}

void stopifmarked(Analysis& a) {
    if (stopping(a)) raisestop(a);
}

void pumpmessages(Analysis& a) {
    a.host.pumpMessages();
    stopifmarked(a);
}

}  // namespace kelvor
