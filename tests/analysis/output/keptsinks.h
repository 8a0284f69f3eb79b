/*
 * Keeps in memory what a writer sends to its report or its files, so that a test can compare it
 * after the write.
 */
#pragma once
// A writer's report and files of its own: they keep what they are given.
#include <map>
#include <string>
#include <vector>

#include "analysis/core/reportsink.h"

namespace kelvor::test {

struct KeptReport : ReportSink {
    std::vector<std::string> lines, shown, failures;
    // Handed back by stopping(), so setting it makes the writer see a stop request.
    bool stop = false;
    void internalerror(const std::string& where) override { failures.push_back(where); }
    void failure(int, const std::string& text, const std::string&) override { failures.push_back(text); }
    void line(const std::string& l) override { lines.push_back(l); }
    void show(const std::string& l) override { shown.push_back(l); }
    void red(const std::string& l) override { shown.push_back(l); }
    void warn(const std::string& l) override { lines.push_back(l); }
    void heading(const std::string& head) override { lines.push_back(head); }
    bool stopping() const override { return stop; }
};

struct KeptFiles : FileSink {
    std::map<int, std::vector<std::string>> printed;
    std::vector<int> closed;
    bool open(const std::string&, int) override { return true; }
    // The first line printed to a number creates its entry, so a file that is opened and never
    // printed to is absent from the map.
    void print(int n, const std::string& line) override { printed[n].push_back(line); }
    void close(int n) override { closed.push_back(n); }
    // Negated to tell the two endings apart: close(5) then discard(5) leaves 5, -5.
    void discard(int n) override { closed.push_back(-n); }
    std::string tempname(const std::string&, const std::string&) override { return {}; }
};

}  // namespace kelvor::test
