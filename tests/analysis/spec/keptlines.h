#pragma once
// Message lines a test keeps instead of a run's screen and report.
#include <string>
#include <vector>

#include "analysis/core/messagesink.h"

namespace kelvor::test {

class KeptLines : public MessageSink {
public:
    void show(const std::string& line) override { shown.push_back(line); }
    void warn(const std::string& line) override { warned.push_back(line); }
    void internalerror(const std::string& where) override { failures.push_back(where); }
    void failure(int, const std::string& text, const std::string&) override { failures.push_back(text); }

    std::vector<std::string> shown, warned, failures;
};

}  // namespace kelvor::test
