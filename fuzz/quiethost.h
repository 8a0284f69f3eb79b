#pragma once
// The analysis's host for its fuzz entries: a batch run without anyone there.
#include <cstdint>
#include <string>

#include "analysis/state/host.h"

namespace kelvor::fuzz {

// Shows nothing and answers nothing.
class QuietHost : public Host {
public:
    void screenLine(ScreenLine, const std::string&) override {}
    void screenText(ScreenLine, const std::string&, std::uint32_t, bool) override {}
};

}  // namespace kelvor::fuzz
