#pragma once
// What every step of a bias/interaction analysis shares: the pass over the
// observations with each one's term found, the table switches and the
// "Bias/Interaction: " heading.
#include <cstdint>
#include <functional>

#include "analysis/bias/biasstate.h"

namespace kelvor {

class FailureSink;
class ObservationStore;
class PassControl;
class ReportSink;
struct ModelArrays;
struct PassTables;
struct ReportState;
struct Settings;

// "Failure (15)! Bias sort failure."
void biassortfailure(FailureSink& failures);

// What a pass over the observations runs on: the store, the arrays each
// observation is evaluated into, the tables it is evaluated against, the
// width of its bar and the run's side of the pass.
struct BiasPass {
    ObservationStore& store;
    ModelArrays& arrays;
    const PassTables& tables;
    std::int32_t progresswidth;
    PassControl& control;
};

// One pass over the store from its start: `visit(term)` for every usable
// observation (status 1, the store's current one) that carries a term, with
// the term's size already added to the observation's measure. False when the
// run stops (a stop request, or a key the counting pass did not store). The
// caller ends the pass's bar.
bool biaspass(const BiasPass& pass, BiasState& b, const std::function<void(std::int32_t term)>& visit);

// The report switch of Table k (9, 11, 12, 13, 14) from Tables=. False when
// the table is off and every table from k to 14 is off too: the analysis
// ends there.
bool biastableswitch(const Settings& s, ReportState& report, int k);
// Whether the Tables= character of table k switches it on.
bool biastableon(const Settings& s, int k);

// "Bias/Interaction: " + the facet list, with the direction note when
// `withdirection`; shown on the screen first when `show`; then written to
// the report with a blank line.
void biasheading(const Settings& s, ReportSink& report, const BiasState& b, bool show, bool withdirection);

}  // namespace kelvor
