#pragma once
// The run's observation store and the run's side of its passes, for a caller
// that has the whole run: the run's store state with the run's failures
// behind it, and the run's key poll, progress line and stop.
#include <cstdint>
#include <string>

#include "analysis/core/errorreporter.h"
#include "analysis/data/obspass.h"
#include "analysis/data/obsstore.h"
#include "analysis/spec/runprogress.h"

namespace kelvor {

struct Analysis;

// The run's failures, and a work-file problem shown as the run shows it.
class RunStoreFailures : public RunSink<StoreFailures> {
public:
    using RunSink::RunSink;
    void workfileproblem(const std::string& text) override;
};

// `RunStore(a).readvalue(n, v)`: the store of run `a`, its failures the run's.
class RunStore : private RunStoreFailures, public ObservationStore {
public:
    explicit RunStore(Analysis& a);
};

// The run's side of a pass: the run's progress line and key poll
// (RunProgress), the pass's steps, the Finish request's end, the stop, and
// the pass's messages and failures.
class RunPassControl : public RunSink<PassControl>, public RunProgress {
public:
    explicit RunPassControl(Analysis& a) : RunSink(a), RunProgress(a) {}
    void step() override;
    void restartsteps() override;
    void pump() override;
    void finishoff() override;
    void cancel() override;
    void stop(const std::string& message) override;
    void show(const std::string& line) override;
    void warn(const std::string& line) override;
};

// The pass routines of obspass.h on the run's store, arrays and settings,
// with the run's side of the pass.
PassTables passtables(const Analysis& a);
void startpass(Analysis& a);
// The end of the pass's progress bar: the marks still missing and "<", ending the line.
void closepassbar(Analysis& a);
void nextobservation(Analysis& a);
void nextobservation(Analysis& a, const PassTables& t);

}  // namespace kelvor
