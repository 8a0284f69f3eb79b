/*
 * Lets a test run Sheetlink code without a screen: messages, opened paths, notices and outputs are
 * appended to vectors in call order, and the test reads them afterwards. freshstate supplies the
 * state that goes with such a host.
 */
#pragma once
// A host that records what Sheetlink would show, open and print.
#include <string>
#include <utility>
#include <vector>

#include "tools/sheetlink/sheetlinkstate.h"

namespace kelvor::test {

struct RecordingHost : sheetlink::SheetlinkHost {
    std::vector<std::pair<std::string, std::string>> boxes;  // title, text
    std::vector<std::string> opened, notices, outputs;
    void message(const std::string& title, const std::string& text) override { boxes.emplace_back(title, text); }
    void open(const std::string& path) override { opened.push_back(path); }
    void notice(const std::string& text) override { notices.push_back(text); }
    void output(const std::string& text) override { outputs.push_back(text); }
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const auto& b : boxes) t.push_back(b.second);
        return t;
    }
};

// The fixed program path keeps the version title the same wherever the test binary lies.
inline sheetlink::SheetlinkState freshstate(const std::string& datafolder = {}) {
    sheetlink::SheetlinkState s;
    s.programversion = sheetlink::makeprogramversion("/usr/bin/sheetlink");
    s.datafolder = datafolder;
    return s;
}

}  // namespace kelvor::test
