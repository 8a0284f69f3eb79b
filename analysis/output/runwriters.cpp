#include "analysis/output/runwriters.h"

#include <random>

#include "analysis/core/specerrors.h"
#include "analysis/output/handoverkinds.h"
#include "analysis/output/simulfile.h"
#include "analysis/output/specoutput.h"
#include "analysis/report/speclines.h"
#include "analysis/state/analysis.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

// The pending error shown again as a specification error, then cleared.
bool pendingspecerror(Analysis& a) {
    if (a.run.errornumber == 0) return false;
    specerrors(a, a.report.outputline, a.arrays.nfacets, a.arrays.datafacets, 255, 0, "");
    a.run.errornumber = 0;
    return true;
}

}  // namespace

RunFileOut::RunFileOut(Analysis& a, int n)
    : RunLineSinks(a), SpecFileOut{runreport, runfiles, a.report.screenmode != 0, n} {}

RunStorePassParts::RunStorePassParts(Analysis& a) : runstore(a), runcontrol(a), runtables(passtables(a)) {}

RunStorePass::RunStorePass(Analysis& a)
    : RunStorePassParts(a), StorePass{runstore,  a.arrays,   a.settings,
                                      runtables, runcontrol, [&a] { return pendingspecerror(a); }} {}

void residualfile(Analysis& a) {
    a.report.screenmode = 0;
    residualfilekinds(a);
}

void scorefiles(Analysis& a) {
    a.spec.scorefile = stripquotes(a.spec.scorefile);
    a.report.screenmode = 0;
    scorefilekinds(a);
}

void simulfile(Analysis& a, std::int16_t) {
    if (!outputfileusable(a, kSimulatedFile)) return;
    // Seconds since midnight, as the seed of the day's generator.
    std::mt19937 generator(static_cast<std::uint32_t>(secondsSinceMidnight()));
    // 24 random bits: a float in [0, 1) that never rounds up to 1.
    auto draw = [&generator]() { return static_cast<float>(generator() >> 8) * (1.0f / 16777216.0f); };
    RunFileOut out(a, kSimulatedFile);
    simulfile(RunStorePass(a), a.spec, out, draw);
}

}  // namespace kelvor
