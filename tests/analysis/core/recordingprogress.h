#pragma once
// A progress line and key poll of a test's own: it records the line and the
// calls, and answers as the test sets it.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/core/progresscontrol.h"

namespace kelvor::test {

class RecordingProgress : public virtual ProgressControl {
public:
    void start() override { marks += ">."; }
    void tick(std::int64_t) override { ticks += 1; }
    void end() override { marks += "<\n"; }
    void mark(const std::string& m) override { marks += m; }
    void endline(const std::string& m) override { marks += m + "\n"; }
    void text(const std::string& t) override { texts.push_back(t); }
    bool markdue() const override { return markisdue; }
    void poll() override {
        polled += 1;
        if (polled == finishatpoll) finishrequest = true;
    }
    void errorcheck() override { errorchecks += 1; }
    bool failed() const override { return errorpending; }
    bool fastforward() const override { return finishrequest; }
    bool stopping() const override { return stopatpoll >= 0 && polled >= stopatpoll; }

    std::string marks;  // the progress line; a line end where it ends
    std::vector<std::string> texts;
    int ticks = 0, polled = 0, errorchecks = 0;
    int stopatpoll = -1;         // the poll from which on the run stops, 0 at once, -1 never
    int finishatpoll = -1;       // the poll that brings a Finish request, -1 none
    bool errorpending = false;   // an error is pending
    bool finishrequest = false;  // a Finish request (Ctrl+F)
    bool markisdue = true;       // the run's timer asks for marks
};

}  // namespace kelvor::test
