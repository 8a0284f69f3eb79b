#pragma once
// What every step of a bias/interaction analysis shares: the pass over the
// observations with each one's term found, the table switches and the
// "Bias/Interaction: " heading.
#include <cstdint>
#include <functional>

#include "analysis/bias/biasstate.h"

namespace kelvor {

struct Analysis;
class FailureSink;
class ObservationStore;
class PassControl;
struct ModelArrays;
struct PassTables;
struct ReportState;
struct Settings;

// "Failure (15)! Bias sort failure."
void biassortfailure(FailureSink& failures);

// One pass over the store from its start, its bar `progresswidth` marks
// wide: `visit(term)` for every usable observation (status 1, the store's
// current one) that carries a term, with the term's size already added to
// the observation's measure. False when the run stops (a stop request, or a
// key the counting pass did not store).
bool biaspass(ObservationStore& store, ModelArrays& m, const PassTables& t, std::int32_t progresswidth,
              PassControl& control, BiasState& b, const std::function<void(std::int32_t term)>& visit);

// After a pass: the key poll, then the rest of the progress marks and "<".
void biaspassend(Analysis& a);

// The report switch of Table k (9, 11, 12, 13, 14) from Tables=. False when
// the table is off and every table from k to 14 is off too: the analysis
// ends there.
bool biastableswitch(const Settings& s, ReportState& report, int k);
// Whether the Tables= character of table k switches it on.
bool biastableon(const Settings& s, int k);

// "Bias/Interaction: " + the facet list, with the direction note when
// `withdirection`; shown on the screen first when `show`; then written to
// the report with a blank line.
void biasheading(Analysis& a, const BiasState& b, bool show, bool withdirection);

}  // namespace kelvor
