#include "analysis/data/runstore.h"

#include "analysis/core/workfiles.h"
#include "analysis/state/analysis.h"

namespace kelvor {

void RunStoreFailures::workfileproblem(const std::string& text) { kelvor::workfileproblem(a_, text); }

RunStore::RunStore(Analysis& a) : RunStoreFailures(a), ObservationStore(a.store, *this) {}

}  // namespace kelvor
