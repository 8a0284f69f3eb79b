#pragma once
// A host that records the texts of modal messages, for tests of the failure
// messages that stop a run.
#include <string>
#include <vector>

#include "tests/analysis/core/testhost.h"

namespace kelvor::test {

class MessageHost : public RecordingHost {
public:
    bool modalMessage(const std::string& text, int, const std::string&, int) override {
        messages.push_back(text);
        return true;
    }
    bool interactive() const override { return true; }
    std::vector<std::string> messages;
};

}  // namespace kelvor::test
