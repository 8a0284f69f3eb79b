#pragma once
// One pass of the estimation over the observation store: the subset joins,
// the recount of the observed sums, the PROX sums or the JMLE expected
// scores, variances and category counts. A pass that neither recounts nor
// joins subsets runs in chunks on every core (analysis/data/chunkpass.h).

#include <memory>

namespace kelvor {

struct PassParts;
namespace passdetail {
struct ParallelKeep;
}  // namespace passdetail

// What the chunked passes of one estimation keep from one pass to the next:
// the workers' scratch and the per-chunk sums, allocated once, not every
// iteration. Only the pass itself looks inside.
class PassKeep {
public:
    PassKeep();
    ~PassKeep();
    PassKeep(const PassKeep&) = delete;
    PassKeep& operator=(const PassKeep&) = delete;

private:
    friend bool estimationpass(const PassParts& p, PassKeep& keep);
    std::unique_ptr<passdetail::ParallelKeep> parts_;
};

// Runs the pass from `startpass` to the last observation. Returns false when
// the run stops.
bool estimationpass(const PassParts& p, PassKeep& keep);

}  // namespace kelvor
