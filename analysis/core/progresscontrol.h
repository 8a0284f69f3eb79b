#pragma once
// The progress line and the key poll of a long step, for a routine that does
// not hold the run; asked on the calling thread only. The observation pass
// adds its own steps to it (PassControl); a test hands it a recording double.
#include <cstdint>
#include <string>

namespace kelvor {

class ProgressControl {
public:
    virtual ~ProgressControl() = default;
    // The timed line: ">." to open it, a "." every five seconds, "<" to close it.
    virtual void start() = 0;
    // `count`: the caller's running count (0 when it has none).
    virtual void tick(std::int64_t count) = 0;
    virtual void end() = 0;
    // Marks on the progress line.
    virtual void mark(const std::string& marks) = 0;
    // Marks that end the progress line.
    virtual void endline(const std::string& marks) = 0;
    // Status text on the line, without a line end.
    virtual void text(const std::string& text) = 0;
    // A progress mark is due (the run's timer).
    virtual bool markdue() const = 0;
    // The key poll; it may stop the run.
    virtual void poll() = 0;
    // Shows an error a step left pending, then the key poll; it may stop the run.
    virtual void errorcheck() = 0;
    // An error is pending: the step that met it ends.
    virtual bool failed() const = 0;
    // A Finish request: a pass runs on with "#" marks, a long step ends early.
    virtual bool fastforward() const = 0;
    // The run is being stopped.
    virtual bool stopping() const = 0;

    // An error is pending or a Finish request asks the step to end early.
    bool ended() const { return failed() || fastforward(); }
};

}  // namespace kelvor
