#pragma once
// The bias/interaction analyses of a whole run: the parts of biasparts.h
// made from the run, and the run's side of the analysis.
#include <functional>
#include <string>

#include "analysis/bias/biasinteraction.h"
#include "analysis/bias/biasparts.h"
#include "analysis/core/files.h"
#include "analysis/core/reportfile.h"
#include "analysis/data/runstore.h"

namespace kelvor {

// The run's passes over its store and its started programs.
class RunBiasServices final : public BiasServices {
public:
    explicit RunBiasServices(Analysis& a) : a_(a) {}
    bool pass(const std::function<bool(const BiasPass&)>& pass) override;
    void startchart(const std::string& path) override;

private:
    Analysis& a_;
};

// The parts of run `a` for the routines of the bias analysis.
class RunBiasParts {
public:
    explicit RunBiasParts(Analysis& a);
    RunBiasParts(const RunBiasParts&) = delete;
    RunBiasParts& operator=(const RunBiasParts&) = delete;
    operator const BiasParts&() const { return parts_; }

private:
    RunReport report_;
    RunFiles files_;
    RunPassControl control_;
    RunBiasServices services_;
    BiasParts parts_;
};

// The analysis of `selection` (biasinteraction) on run `a`.
void runbiasinteraction(Analysis& a, const BiasSelection& selection, const std::string& codes);

}  // namespace kelvor
