#pragma once
// Failures a test keeps instead of a run's message box and stop.
#include <string>
#include <vector>

#include "analysis/core/failuresink.h"

namespace kelvor::test {

class KeptFailures : public FailureSink {
public:
    void internalerror(const std::string& where) override { seen.push_back("internal " + where); }
    void failure(int number, const std::string& text, const std::string&) override {
        seen.push_back(std::to_string(number) + " " + text);
    }

    std::vector<std::string> seen;
};

}  // namespace kelvor::test
