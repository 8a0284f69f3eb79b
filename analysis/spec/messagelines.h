#pragma once
// Where the specification steps send their lines: status lines, warnings and
// internal failures. A routine that takes this and not the run writes
// nothing else; a test hands it lines of its own.
#include <cstdint>
#include <string>

#include "analysis/core/progressline.h"

namespace kelvor {

struct Analysis;

class MessageLines {
public:
    virtual ~MessageLines() = default;
    // A status line (`showline`).
    virtual void show(const std::string& line) = 0;
    // A warning that also reaches the report (`warnline`).
    virtual void warn(const std::string& line) = 0;
    // An internal failure at `where` (`internalerror`): the run stops.
    virtual void internalerror(const std::string& where) = 0;
};

// The run's own lines: the screen, the report and the run's stop.
class RunMessageLines final : public MessageLines {
public:
    explicit RunMessageLines(Analysis& a) : a_(a) {}
    void show(const std::string& line) override;
    void warn(const std::string& line) override;
    void internalerror(const std::string& where) override;

private:
    Analysis& a_;
};

// The progress line of a specification step, with its status text.
class SpecProgress : public ProgressControl {
public:
    // Status text on the line, without a line end (`showtext`).
    virtual void text(const std::string& text) = 0;
    // Shows an error left pending, then the key poll (`errorcheck`).
    virtual void errorcheck() = 0;
};

// The run's progress line and key poll.
class RunProgress final : public SpecProgress {
public:
    explicit RunProgress(Analysis& a) : a_(a) {}
    void text(const std::string& text) override;
    void errorcheck() override;
    void start() override;
    void tick(std::int64_t count) override;
    void end() override;
    void poll() override;
    bool ended() const override;
    bool stopping() const override;

private:
    Analysis& a_;
};

}  // namespace kelvor
