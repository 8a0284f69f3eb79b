#pragma once
// The pass of the estimation in chunks on every core, for the estimation
// pass's own files (estimationpass.h is the one the rest of the tree reads).
namespace kelvor {

struct PassParts;

namespace passdetail {

// What the pass keeps from one pass to the next (a PassKeep holds it).
struct ParallelKeep;

// The PROX (without recount) or JMLE pass on every thread.
bool parallelpass(const PassParts& p, ParallelKeep& keep);

}  // namespace passdetail

}  // namespace kelvor
