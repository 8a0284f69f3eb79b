#pragma once
// What the window or the console host asks of a running analysis. The host
// only posts commands; the run takes them at its next key poll, so nothing
// outside the run ever writes the run's own state.
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace kelvor {

enum class HostCommandKind {
    stepbigger,   // bigger changes between iterations
    stepsmaller,  // smaller changes between iterations
    pause,
    resume,
    finish,       // finish iterating or the current action
    cancel,       // the window closes: the run stops
    newton,       // the Newton-Raphson step size in `value`; 0 curve fitting
    query,        // the data display: `text` "Q" quits it, "Y" turns it on
    specfile,     // the specification file in `text`, while the run waits for one
    restart,      // after the shutdown run `text` with `args`
};

struct HostCommand {
    HostCommand(HostCommandKind k, std::string t = {}, float v = 0.0f, std::vector<std::string> a = {})
        : kind(k), text(std::move(t)), value(v), args(std::move(a)) {}
    HostCommandKind kind;
    std::string text;
    float value = 0.0f;
    std::vector<std::string> args;
};

// The host's queue of commands and its timer's ticks since the last poll.
class HostCommands {
public:
    void post(HostCommand command) { queue_.push_back(std::move(command)); }
    void tick() { ++ticks_; }
    // Every command in the order posted; the queue is empty afterwards.
    std::deque<HostCommand> takeall() {
        std::deque<HostCommand> taken;
        taken.swap(queue_);
        return taken;
    }
    int taketicks() { return std::exchange(ticks_, 0); }
    // Whether a command of `kind` waits.
    bool waiting(HostCommandKind kind) const {
        for (const HostCommand& c : queue_)
            if (c.kind == kind) return true;
        return false;
    }

private:
    std::deque<HostCommand> queue_;
    int ticks_ = 0;
};

}  // namespace kelvor
