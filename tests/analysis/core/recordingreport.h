#pragma once
// A report sink and a file sink that keep what they are given, for tests of
// routines that write through a ReportSink and a FileSink.
#include <map>
#include <string>
#include <vector>

#include "analysis/core/reportsink.h"

namespace kelvor::test {

struct RecordingReport final : ReportSink {
    std::vector<std::string> reported, shown, warned, failures;
    bool stop = false;
    // Stops once this many report lines are in (never when negative).
    int stopafter = -1;
    void line(const std::string& l) override { reported.push_back(l); }
    void show(const std::string& l) override { shown.push_back(l); }
    void red(const std::string& l) override { shown.push_back(l); }
    void warn(const std::string& l) override { warned.push_back(l); }
    void heading(const std::string& head) override { reported.push_back(head); }
    bool stopping() const override {
        return stop || (stopafter >= 0 && static_cast<int>(reported.size()) >= stopafter);
    }
    void internalerror(const std::string& where) override { failures.push_back(where); }
    void failure(int, const std::string& text, const std::string&) override { failures.push_back(text); }
};

// Lines by file number; a closed file's number, a discarded one's negated.
struct RecordingFiles final : FileSink {
    std::map<int, std::vector<std::string>> printed;
    std::vector<int> closed;
    bool open(const std::string&, int) override { return true; }
    void print(int n, const std::string& line) override { printed[n].push_back(line); }
    void close(int n) override { closed.push_back(n); }
    void discard(int n) override { closed.push_back(-n); }
    std::string tempname(const std::string& prefix, const std::string& extension) override {
        return prefix + extension;
    }
};

}  // namespace kelvor::test
