#pragma once
// How a run ends: a stop or a failure is thrown once to the place that
// catches it (the run driver, or a window handler that runs the run's work
// after the run), which alone ends the run.
#include <cstdint>

#include "analysis/state/runcontrol.h"
#include "common/scopedcount.h"

namespace kelvor {

struct Analysis;

// The user's stop (the stop key, a stop signal, the window closed), raised by
// the key poll. Not a std::exception, so that the table writers' catch blocks
// for failures never take it.
struct RunStop {};
// A failure, thrown by the run's failure sink after its message.
struct RunFailure {};

// Whether a stop or failure raised now reaches a place that catches it: one
// catches at the host's current dispatch level (code an event handler runs
// inside a pump is never thrown through) and the shutdown has not begun.
bool catchable(const Analysis& a);

// Marks the run stopped (stopping, cancelled) and throws RunStop where it is
// caught. Elsewhere (a routine tested alone, the window's timer after the
// run) the mark stays for `stopping(a)` and the next key poll.
void raisestop(Analysis& a);

// After the host handled window events: a stop marked meanwhile (by code an
// event handler ran) is thrown now, where the driver can take it.
void stopifmarked(Analysis& a);
// Lets the host handle pending window events, then stopifmarked.
void pumpmessages(Analysis& a);

// While one lives, stops and failures are thrown to its owner, which catches
// RunStop and RunFailure.
class Catching {
public:
    explicit Catching(Analysis& a);
    ~Catching();
    Catching(const Catching&) = delete;
    Catching& operator=(const Catching&) = delete;

private:
    RunControl& run_;
    std::int32_t outer_;
};

// The run driver runs while one of these lives: it catches.
class Driving : ScopedCount<std::int32_t>, Catching {
public:
    explicit Driving(Analysis& a);
};

// Runs `work` as a place that catches: false when it ended by a stop or a
// failure, which stays recorded for the run (the window's handlers).
template <class Work>
bool catchrunend(Analysis& a, Work&& work) {
    try {
        const Catching catching(a);
        work();
        return true;
    } catch (const RunStop&) {
    } catch (const RunFailure&) {}
    return false;
}

}  // namespace kelvor
