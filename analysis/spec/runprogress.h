#pragma once
// The run's progress line and key poll, for the specification steps and every
// long step after them; the run's pass control (RunPassControl) adds the
// pass's own steps to it.
#include <cstdint>
#include <string>

#include "analysis/core/progresscontrol.h"

namespace kelvor {

struct Analysis;

class RunProgress : public virtual ProgressControl {
public:
    explicit RunProgress(Analysis& a) : run_(a) {}
    void start() override;
    void tick(std::int64_t count) override;
    void end() override;
    void mark(const std::string& marks) override;
    void endline(const std::string& marks) override;
    void text(const std::string& text) override;
    bool markdue() const override;
    void poll() override;
    void errorcheck() override;
    bool failed() const override;
    bool fastforward() const override;
    bool stopping() const override;

private:
    Analysis& run_;
};

}  // namespace kelvor
