#pragma once
// What every step of a bias/interaction analysis shares: the pass over the
// observations with each one's term found, the table switches and the
// "Bias/Interaction: " heading.
#include <cstdint>

#include "analysis/bias/biaskeys.h"
#include "analysis/bias/biasstate.h"
#include "analysis/state/analysis.h"
#include "analysis/data/obspass.h"
#include "analysis/data/runstore.h"

namespace kelvor {

// "Failure (15)! Bias sort failure." through the problem stop.
void biassortfailure(Analysis& a);

// One pass over the store from its start: `visit(term)` for every usable
// observation (status 1) that carries a term, with the term's size already
// added to the observation's measure. False when the run stops (a stop
// request, or a key the counting pass did not store).
template <typename Visit>
bool biaspass(Analysis& a, BiasState& b, Visit visit) {
    startpass(a);
    if (stopping(a)) return false;
    const PassTables t = passtables(a);
    Observation& o = a.store.current;
    while (a.store.obscurrent < a.store.obscount) {
        nextobservation(a, t);
        if (stopping(a)) return false;
        if (o.obsstatus != 1) continue;
        const auto key = observationkey(a.arrays, b);
        if (!key) continue;
        const std::int32_t term = termnumber(b.keys, *key);
        if (term == 0) {
            biassortfailure(a);
            return false;
        }
        o.obsmeasure += b.terms[static_cast<std::size_t>(term)].size;
        visit(term);
    }
    return !stopping(a);
}

// After a pass: the key poll, then the rest of the progress marks and "<".
void biaspassend(Analysis& a);

// The report switch of Table k (9, 11, 12, 13, 14) from Tables=. False when
// the table is off and every table from k to 14 is off too: the analysis
// ends there.
bool biastableswitch(Analysis& a, int k);
// Whether the Tables= character of table k switches it on.
bool biastableon(const Analysis& a, int k);

// "Bias/Interaction: " + the facet list, with the direction note when
// `withdirection`; shown on the screen first when `show`; then written to
// the report with a blank line.
void biasheading(Analysis& a, const BiasState& b, bool show, bool withdirection);

}  // namespace kelvor
