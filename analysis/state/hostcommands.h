#pragma once
// What the window or the console host asks of a running analysis. The host
// only posts commands; the run takes them at its next key poll, so nothing
// outside the run ever writes the run's own state.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kelvor {

struct Settings;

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
    closeonexit,  // the Closeonexit setting becomes `text`
    settings,     // a form's OK (the settings editor, a field selection): `change` applied to the run's settings
    clearerror,   // a request form: the error an earlier request or its writer left is cleared
    screenmode,   // a request form: report lines go to the screen (`value` 1) or to the file (0)
};

struct HostCommand {
    HostCommand(HostCommandKind k, std::string t = {}, float v = 0.0f, std::vector<std::string> a = {})
        : kind(k), text(std::move(t)), value(v), args(std::move(a)) {}
    static HostCommand settingschange(std::function<void(Settings&)> change) {
        HostCommand c(HostCommandKind::settings);
        c.change = std::move(change);
        return c;
    }
    HostCommandKind kind;
    std::string text;
    float value = 0.0f;
    std::vector<std::string> args;
    std::function<void(Settings&)> change;
};

// The host's queue of commands and its timer's ticks since the last poll.
class HostCommands {
public:
    void post(HostCommand command) { queue_.push_back(std::move(command)); }
    void tick() { ++ticks_; }
    // Every command in the order posted; the queue is empty afterwards.
    // Polled once a data line: an empty queue moves nothing and allocates nothing.
    std::vector<HostCommand> takeall() { return std::exchange(queue_, {}); }
    int taketicks() { return std::exchange(ticks_, 0); }
    // The last command of `kind` that waits, or none.
    const HostCommand* pending(HostCommandKind kind) const {
        for (auto c = queue_.rbegin(); c != queue_.rend(); ++c)
            if (c->kind == kind) return &*c;
        return nullptr;
    }
    bool waiting(HostCommandKind kind) const { return pending(kind) != nullptr; }
    // The settings changes that wait, applied in the order posted to `s` (a
    // copy of the run's): what a form shows or saves before the run has
    // taken them.
    void applywaiting(Settings& s) const {
        for (const HostCommand& c : queue_)
            if (c.kind == HostCommandKind::settings && c.change) c.change(s);
    }

private:
    std::vector<HostCommand> queue_;
    int ticks_ = 0;
};

}  // namespace kelvor
