#pragma once
// A stop, raised once and handled by the run driver alone.
#include <cstdint>

#include "analysis/state/runcontrol.h"
#include "common/scopedcount.h"

namespace kelvor {

struct Analysis;

// Thrown to the run driver when the run stops. Not a std::exception, so that
// the table writers' catch blocks for failures never take it.
struct RunStop {};

// Marks the run stopped (runstate 2, cancelled) and, while the run driver runs
// and no window event is being handled, throws RunStop to it. Elsewhere (a
// menu after the run, code called from an event handler, a routine tested
// alone) the mark stays for `stopping(a)` and the next key poll in the driver
// throws.
void raisestop(Analysis& a);

// After the host handled window events: a stop marked meanwhile (by code an
// event handler ran) is thrown now, where the driver can take it.
void stopifmarked(Analysis& a);
// Lets the host handle pending window events, then stopifmarked.
void pumpmessages(Analysis& a);

// The run driver runs while one of these lives: stops are thrown to it.
class Driving : ScopedCount<std::int32_t> {
public:
    explicit Driving(RunControl& r) : ScopedCount(r.driving) {}
};

}  // namespace kelvor
