#pragma once
// A host that records what a run shows, for tests.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/state/host.h"

namespace kelvor::test {

class RecordingHost : public Host {
public:
    void screenLine(ScreenLine kind, const std::string& text) override {
        lines.emplace_back(kind, text);
        if (onLine) onLine(kind, text);
    }
    bool shows(const std::string& text) const {
        for (const auto& l : lines)
            if (l.second == text) return true;
        return false;
    }
    std::vector<std::pair<ScreenLine, std::string>> lines;
    // Called after each line: lets a test act as the user at a given moment.
    std::function<void(ScreenLine, const std::string&)> onLine;
};

}  // namespace kelvor::test
