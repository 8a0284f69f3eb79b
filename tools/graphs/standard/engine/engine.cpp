/*
 * Turns a failed step into a report and checks the number conversions that can fail. A value out
 * of range throws a Fault from `roundlong`; the trap of the entry point words it with `faulttext`
 * and passes it to `graphfailure`, which either returns or ends the program.
 */
#include "tools/graphs/standard/engine/engine.h"

#include <cmath>
#include <limits>

#include "common/numbertext.h"
#include "common/supportsite.h"
#include "tools/graphs/standard/engine/graphstate.h"

namespace kelvor::plotmill32 {

std::string faulttext(const Fault& f) {
    return f.source + numbertext(static_cast<long long>(f.statement)) + " :" +
           numbertext(static_cast<long long>(f.number)) + " " + f.description;
}

std::string exenameversion(const std::string& exename) {
    return exename + " " + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
           std::to_string(kVersionRevision);
}

void graphfailure(EngineHost& host, GraphState& s, const std::string& text) {
    // The analysis program's internal-failure message words its own report
    // around the site: it gets the fault text alone.
    const std::string report = s.variant->services == GraphServices::analysis
                                   ? text
                                   : "Quillmar Graphing failed at " + exenameversion(s.exename) + " " + text +
                                         " - Please report this to " + kSupportsite;
    // EndProgram is no Fault, so `trapped` lets it pass, and the flag below keeps its value.
    if (!host.failure(report)) throw EndProgram{2};
    s.busyvaluechanged = false;
}

bool fitslong(double value, std::int32_t& out) {
    const double whole = std::nearbyint(value);  // the default rounding: halves to even
    // Tested after rounding, so 2147483647.4 fits and 2147483647.5 does not. The negated form also
    // turns away NaN, and `out` is then left untouched.
    if (!(whole >= std::numeric_limits<std::int32_t>::min() && whole <= std::numeric_limits<std::int32_t>::max()))
        return false;
    out = static_cast<std::int32_t>(whole);
    return true;
}

std::int32_t roundlong(double value, const char* source, std::int32_t statement) {
    std::int32_t out = 0;
    if (!fitslong(value, out)) throw Fault{source, statement, kOverflow, "Overflow"};
    return out;
}

std::int32_t floorlong(double value, const char* source, std::int32_t statement) {
    // The floor is already whole, so the rounding only adds the range check: -2.5 gives -3.
    return roundlong(std::floor(value), source, statement);
}

}  // namespace kelvor::plotmill32
