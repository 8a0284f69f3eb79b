#pragma once
// A report sink that keeps what reaches the screen and the report, each
// kind apart, for tests of routines that write through a ReportSink.
#include <string>
#include <vector>

#include "analysis/core/reportsink.h"

namespace kelvor::test {

struct RecordingReport final : ReportSink {
    std::vector<std::string> reported, shown, warned, failures;
    bool stop = false;
    void line(const std::string& l) override { reported.push_back(l); }
    void show(const std::string& l) override { shown.push_back(l); }
    void red(const std::string& l) override { shown.push_back(l); }
    void warn(const std::string& l) override { warned.push_back(l); }
    void heading(const std::string& head) override { reported.push_back(head); }
    bool stopping() const override { return stop; }
    void internalerror(const std::string& where) override { failures.push_back(where); }
    void failure(int, const std::string& text, const std::string&) override { failures.push_back(text); }
};

}  // namespace kelvor::test
