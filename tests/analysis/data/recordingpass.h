#pragma once
// A pass's run side of a test's own: the recording progress line and key poll
// with the pass's steps, Finish request, stop and messages kept.
#include <string>
#include <vector>

#include "analysis/data/obspass.h"
#include "tests/analysis/core/recordingprogress.h"

namespace kelvor::test {

class RecordingPass : public PassControl, public RecordingProgress {
public:
    void internalerror(const std::string& where) override { failures.push_back(where); }
    void failure(int, const std::string& text, const std::string&) override { failures.push_back(text); }
    void show(const std::string& line) override { shown.push_back(line); }
    void warn(const std::string& line) override { warnings.push_back(line); }
    void step() override { steps += 1; }
    void restartsteps() override { steps = 0; }
    void pump() override {}
    // As the run: the request ends, then the key poll.
    void finishoff() override {
        finishrequest = false;
        finishoffs += 1;
        poll();
    }
    // As the run: the cancel is an error left pending.
    void cancel() override {
        cancelled = true;
        errorpending = true;
    }
    void stop(const std::string& message) override { stops.push_back(message); }

    std::vector<std::string> failures, warnings, stops, shown;
    int steps = 0, finishoffs = 0;
    bool cancelled = false;
};

}  // namespace kelvor::test
