#pragma once
// The parts of the passes (passparts.h) of a whole run: its store, its side
// of a pass, its arrays, state and settings.
#include "analysis/data/runstore.h"
#include "analysis/run/passparts.h"

namespace kelvor {

struct Analysis;

class RunPassParts {
public:
    explicit RunPassParts(Analysis& a);
    operator const PassParts&() const { return parts_; }

private:
    RunStore store_;
    RunPassControl control_;
    PassParts parts_;
};

}  // namespace kelvor
