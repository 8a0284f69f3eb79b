#pragma once
// The parts of a bias analysis on a test's run, its report and files the
// run's, with a recording pass control (the stop, the failures) and services
// that keep the passes and charts asked for instead of running them.
#include <functional>
#include <string>
#include <vector>

#include "analysis/bias/biasinteraction.h"
#include "analysis/bias/biasparts.h"
#include "analysis/core/files.h"
#include "analysis/core/reportfile.h"
#include "analysis/state/analysis.h"
#include "tests/analysis/data/recordingpass.h"

namespace kelvor::test {

// Keeps the passes and charts asked for instead of running them.
class KeptBiasServices final : public BiasServices {
public:
    // No pass runs: the analysis ends at its first.
    bool pass(const std::function<bool(const BiasPass&)>&) override {
        ++passes;
        return false;
    }
    void startchart(const std::string& path) override { charts.push_back(path); }
    int passes = 0;
    std::vector<std::string> charts;
};

struct TestBiasParts {
    explicit TestBiasParts(Analysis& a) : report(a), files(a), parts(partsof(a, report, files, control, services)) {}
    static BiasParts partsof(Analysis& a, ReportSink& report, FileSink& files, PassControl& control,
                             BiasServices& services) {
        return {a.settings, a.arrays, a.tables, a.report, a.run, a.fit, a.rundate, report, files, control, services};
    }
    RunReport report;
    RunFiles files;
    RecordingPass control;
    KeptBiasServices services;
    BiasParts parts;
};

}  // namespace kelvor::test
