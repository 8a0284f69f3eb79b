#pragma once
#include <string>
#include <vector>

#include "analysis/data/obspass.h"

namespace kelvor::test {

// A pass's run side of its own: keeps what it is asked and stops when told.
struct CountingControl : PassControl {
    int polled = 0;
    int stopatpoll = -1;  // the poll from which on the run stops, -1 never
    std::string marks;
    std::vector<std::string> failures, warnings, stops, shown;
    bool errorpending = false;
    void internalerror(const std::string& where) override { failures.push_back(where); }
    void failure(int, const std::string& text, const std::string&) override { failures.push_back(text); }
    void tick() override {}
    void restartticks() override {}
    void poll() override { polled += 1; }
    void pump() override {}
    void errorcheck() override {}
    void mark(const std::string& m) override { marks += m; }
    void endline(const std::string& m) override { marks += m + "\n"; }
    void show(const std::string& line) override { shown.push_back(line); }
    bool failed() const override { return errorpending; }
    bool fastforward() const override { return false; }
    bool stopping() const override { return stopatpoll >= 0 && polled >= stopatpoll; }
    void warn(const std::string& line) override { warnings.push_back(line); }
    void stop(const std::string& message) override { stops.push_back(message); }
};

}  // namespace kelvor::test
