#pragma once
// The pass of the estimation in chunks on every core, for the estimation
// pass's own files (estimationpass.h is the one the rest of the tree reads).
#include "analysis/run/estimationpass.h"

namespace kelvor {

struct PassParts;

namespace passdetail {

// The PROX (without recount) or JMLE pass on every thread.
bool parallelpass(const PassParts& p, PassKeep::Parts& keep);

}  // namespace passdetail

}  // namespace kelvor
