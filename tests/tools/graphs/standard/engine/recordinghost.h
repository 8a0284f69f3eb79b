#pragma once
// The engine's surroundings for tests: every box recorded as "title: text",
// every failure report recorded and answered as the test says, and the
// replots counted (and, with ReplotHost, made).
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/tools/graphs/lib/handoverfixtures.h"
#include "tools/graphs/handover/linesource.h"
#include "tools/graphs/standard/engine/axes.h"
#include "tools/graphs/standard/engine/curvegrid.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/fromhandover.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/graphtypes.h"
#include "tools/graphs/standard/engine/replot.h"
#include "tools/graphs/standard/engine/startup.h"

namespace kelvor::plotmill32::test {

class RecordingHost : public EngineHost {
public:
    void message(const std::string& text, const std::string& title) override { boxes.push_back(title + ": " + text); }
    bool failure(const std::string& text) override {
        failures.push_back(text);
        return carryon;
    }
    void redrawgraph(GraphState& s, std::int32_t flag) override {
        replots.push_back(flag);
        replottype = s.ytype;
    }
    std::vector<std::string> boxes, failures;
    std::vector<std::int32_t> replots;
    std::int32_t replottype = 0;
    bool carryon = true;  // the answer to a failure report
};

// The window's seam: every replot fills the chart model.
class ReplotHost : public RecordingHost {
public:
    void redrawgraph(GraphState& s, std::int32_t flag) override {
        RecordingHost::redrawgraph(s, flag);
        replotgraph(*this, s, flag);
    }
};

// The file's lines read by the reader alone; the exit status when it ended
// the program, else 0.
inline int readlines(const graphtest::Lines& lines, RecordingHost& host, GraphState& s,
                     const std::string& lineend = "\r\n") {
    graphs::LineSource source(graphtest::filetext(lines, lineend));
    s.bignamef = "/tmp/kelvor/Graph12.txt";
    s.apptitle = "Graphs h12";
    try {
        onlyonce(source, host, s);
    } catch (const EndProgram& end) {
        return end.status;
    }
    return 0;
}

// The file read and set up as the start-up does, with the curve flags of
// graph-type code `code` and its graph computed and replotted through `host`.
inline void startwith(const graphtest::Lines& lines, RecordingHost& host, GraphState& s, std::int32_t code) {
    EXPECT_EQ(readlines(lines, host, s), 0);
    Starting(s);
    setaxesfromdata(s);
    recomputemodelcurves(host, s, initialflags(code, s), 0);
}

}  // namespace kelvor::plotmill32::test
