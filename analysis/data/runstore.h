#pragma once
// The run's observation store, for a caller that has the whole run: the
// run's store state with the run's failures behind it.
#include <string>

#include "analysis/core/errorreporter.h"
#include "analysis/data/obsstore.h"

namespace kelvor {

struct Analysis;

// The run's failures, and a work-file problem shown as the run shows it.
class RunStoreFailures : public StoreFailures {
public:
    explicit RunStoreFailures(Analysis& a) : a_(a), failures_(a) {}
    void internalerror(const std::string& where) override { failures_.internalerror(where); }
    void failure(int number, const std::string& text, const std::string& contact) override {
        failures_.failure(number, text, contact);
    }
    void workfileproblem(const std::string& text) override;

private:
    Analysis& a_;
    RunFailures failures_;
};

// `RunStore(a).readvalue(n, v)`: the store of run `a`, its failures the run's.
class RunStore : private RunStoreFailures, public ObservationStore {
public:
    explicit RunStore(Analysis& a);
};

}  // namespace kelvor
