/*
 * Connects the bias analysis to a whole run by building its parts, passes and chart starts from
 * one Analysis. runbiasinteraction creates a RunBiasParts whose services call back into the same
 * run, so a stop there also ends a pass.
 */
#include "analysis/output/biasrun.h"

#include "analysis/bias/biaspass.h"
#include "analysis/core/keypoll.h"
#include "analysis/data/companions.h"
#include "analysis/data/runstore.h"
#include "analysis/state/analysis.h"

namespace kelvor {

bool RunBiasServices::pass(const std::function<bool(const BiasPass&)>& pass) {
    RunStore store(a_);
    RunPassControl control(a_);
    const PassTables tables = passtables(a_);
    if (!pass({store, a_.arrays, tables, a_.settings.progresswidth, control})) return false;
    // Keys are polled before the stop test, so a pass that finished can still return false.
    keypoll(a_);
    if (stopping(a_)) return false;
    closepassbar(a_);
    return !stopping(a_);
}

void RunBiasServices::startchart(const std::string& path) {
    RunPassControl control(a_);
    const SheetlinkStart start = runsheetlink(a_.programfolder, control, a_.host, "9", "4", path, false);
    if (start.process > 0 && !stopping(a_)) a_.startedprocesses.add(start.process);
}

namespace {

BiasParts runparts(Analysis& a, ReportSink& report, FileSink& files, PassControl& control, BiasServices& services) {
    return {a.settings, a.arrays, a.tables, a.report, a.run, a.fit, a.rundate, report, files, control, services};
}

}  // namespace

// Members are built in declaration order, and parts_ comes last because it is made from the four
// before it.
RunBiasParts::RunBiasParts(Analysis& a)
    : report_(a), files_(a), control_(a), services_(a), parts_(runparts(a, report_, files_, control_, services_)) {}

void runbiasinteraction(Analysis& a, const BiasSelection& selection, const std::string& codes) {
    biasinteraction(RunBiasParts(a), selection, codes);
}

}  // namespace kelvor
