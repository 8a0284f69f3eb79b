#pragma once
// The parts of a bias analysis on a test's run, its report and files the
// run's, with a control that keeps what the analysis asks of the run's side
// (passes, the stop, the chart builder) instead of doing it.
#include <functional>
#include <string>
#include <vector>

#include "analysis/bias/biasinteraction.h"
#include "analysis/bias/biasparts.h"
#include "analysis/core/files.h"
#include "analysis/core/reportfile.h"
#include "analysis/spec/messagelines.h"
#include "analysis/state/analysis.h"

namespace kelvor::test {

class KeptBiasControl final : public BiasControl {
public:
    // No pass runs: the analysis ends at its first.
    bool pass(const std::function<bool(const BiasPass&)>&) override {
        ++passes;
        return false;
    }
    void errorcheck() override {}
    void finishoff() override {}
    void stop(const std::string& message) override { stops.push_back(message); }
    void startchart(const std::string& path) override { charts.push_back(path); }
    void internalerror(const std::string& where) override { failures.push_back(where); }
    void failure(int number, const std::string& text, const std::string&) override {
        failures.push_back(std::to_string(number) + " " + text);
    }
    int passes = 0;
    std::vector<std::string> stops, charts, failures;
};

struct TestBiasParts {
    explicit TestBiasParts(Analysis& a)
        : report(a),
          files(a),
          progress(a),
          pairwise(a),
          parts(partsof(a, report, files, control, progress, pairwise)) {}
    static BiasParts partsof(Analysis& a, ReportSink& report, FileSink& files, BiasControl& control,
                             ProgressControl& progress, PairwiseControl& pairwise) {
        return {a.settings, a.arrays, a.tables, a.report, a.run,    a.fit,
                a.rundate,  report,   files,    control,  progress, pairwise};
    }
    RunReport report;
    RunFiles files;
    KeptBiasControl control;
    RunProgress progress;
    RunPairwiseControl pairwise;
    BiasParts parts;
};

}  // namespace kelvor::test
