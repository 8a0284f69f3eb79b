#pragma once
// A host that records what a run shows, for tests.
#include <string>
#include <utility>
#include <vector>

#include "analysis/run/host.h"

namespace kelvor::test {

class RecordingHost : public Host {
public:
    void screenLine(ScreenLine kind, const std::string& text) override {
        lines.emplace_back(kind, text);
    }
    bool shows(const std::string& text) const {
        for (const auto& l : lines)
            if (l.second == text) return true;
        return false;
    }
    std::vector<std::pair<ScreenLine, std::string>> lines;
};

}  // namespace kelvor::test
