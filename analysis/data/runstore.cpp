#include "analysis/data/runstore.h"

#include "analysis/core/keypoll.h"
#include "analysis/core/workfiles.h"
#include "analysis/state/analysis.h"

namespace kelvor {

void RunStoreFailures::workfileproblem(const std::string& text) { kelvor::workfileproblem(a_, text); }

RunStore::RunStore(Analysis& a) : RunStoreFailures(a), ObservationStore(a.store, *this) {}

void RunPassControl::poll() { keypoll(a_); }

void RunPassControl::marks() { passmarks(a_); }

bool RunPassControl::stopping() const { return kelvor::stopping(a_); }

void RunPassControl::weightwarning(std::int64_t record, float weight) { kelvor::weightwarning(a_, record, weight); }

void RunPassControl::mismatch() { passmismatch(a_, passtables(a_)); }

}  // namespace kelvor
