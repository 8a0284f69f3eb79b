#pragma once
// The run's forms of the writers' parts (a SpecFileOut, a StorePass), for a
// caller that holds the run, and the writers that steer the run themselves:
// the end-of-run files hand their requests to the run's dispatch.
#include <cstdint>

#include "analysis/core/files.h"
#include "analysis/core/reportfile.h"
#include "analysis/data/runstore.h"
#include "analysis/output/specoutput.h"
#include "analysis/output/storepass.h"
#include "analysis/report/speclines.h"

namespace kelvor {

struct Analysis;

// The run's sinks a RunFileOut hands out, made before it.
struct RunLineSinks {
    explicit RunLineSinks(Analysis& a) : runreport(a), runfiles(a) {}
    RunReport runreport;
    RunFiles runfiles;
};
// The run's store, pass side and tables a RunStorePass hands out.
struct RunStorePassParts {
    explicit RunStorePassParts(Analysis& a);
    RunStore runstore;
    RunPassControl runcontrol;
    PassTables runtables;
};
// Output file `n` of the run, in the run's screen mode the report.
class RunFileOut : private RunLineSinks, public SpecFileOut {
public:
    RunFileOut(Analysis& a, int n);
};

// A pass over the run's store with the run's arrays, settings and tables and
// the run's side of the pass; a specification error pending at its start is
// shown as the run shows one and cleared.
class RunStorePass : private RunStorePassParts, public StorePass {
public:
    explicit RunStorePass(Analysis& a);
};

// Residualfile= at the end of the run (the name already absolute), by the
// kind its name asks for; the text kind has the used responses.
void residualfile(Analysis& a);
// Scorefile= at the end of the run, by the kind its name asks for. Text: one
// file per facet with a label, named with the facet number before the
// extension; a name without extension gets ".txt" in the setting itself.
// Each file joins the Edit menu as "Score File (n)".
void scorefiles(Analysis& a);
// The simulated data file of the run to file 16 (opened by the caller), as
// simulfile.h writes it; not over an input of the run (error 37). `mode` is
// the "match existing data structure" option, the only structure there is.
// Draws come from a generator seeded from the time of day.
void simulfile(Analysis& a, std::int16_t mode);

}  // namespace kelvor
