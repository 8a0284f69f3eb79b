#pragma once
// A log host that keeps every log line, for comparing the log word for word.
#include <string>
#include <vector>

#include "tools/kelform/loghost.h"

namespace kelvor::kelform::test {

class RecordingLog : public LogHost {
public:
    void appendline(const std::string& text) override {
        open += text;
        lines.push_back(open);
        open.clear();
    }
    void appendtext(const std::string& text) override { open += text; }
    void processevents() override { ++events; }

    // The finished lines, and the one still open when it holds text.
    std::vector<std::string> all() const {
        std::vector<std::string> result = lines;
        if (!open.empty()) result.push_back(open);
        return result;
    }

    std::vector<std::string> lines;
    std::string open;
    int events = 0;
};

}  // namespace kelvor::kelform::test
