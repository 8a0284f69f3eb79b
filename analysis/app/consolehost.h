#pragma once
// The console host: batch runs, and every run until there is a main window.
// Screen lines go to standard output, warnings and errors to standard error.
#include <ostream>

#include "analysis/state/host.h"

namespace kelvor {

class ConsoleHost : public Host {
public:
    ConsoleHost(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
    void screenLine(ScreenLine kind, const std::string& text) override;
    // A stop signal (SIGTERM, SIGINT, SIGHUP) is the console's stop key.
    bool stopRequested() override;

private:
    void endMarks();
    std::ostream& out_;
    std::ostream& err_;
    bool markOpen_ = false;  // progress marks written without a line end yet
};

}  // namespace kelvor
