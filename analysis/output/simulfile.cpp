/*
 * Writes a simulated copy of the run's data: the same observations, elements and weights, with a
 * response drawn from the model's probabilities. simulfile makes one pass over the store; for each
 * usable observation it has the probabilities worked out, drawncategory picks a category, datacode
 * turns it into a response code and simulline forms the text. startpass must come before the first
 * read, and a stop of the run ends the pass early.
 */
#include "analysis/output/simulfile.h"

#include <exception>

#include "analysis/core/errorreporter.h"
#include "analysis/core/headingtexts.h"
#include "analysis/core/modelkernel.h"
#include "analysis/core/reportsink.h"
#include "analysis/data/obspass.h"
#include "analysis/data/obsstore.h"
#include "analysis/output/specoutput.h"
#include "analysis/output/storepass.h"
#include "analysis/report/speclines.h"
#include "analysis/report/table8scale.h"
#include "analysis/state/settings.h"
#include "analysis/state/specstate.h"
#include "common/numbertext.h"
#include "common/tablecells.h"

namespace kelvor {

std::int16_t drawncategory(float r, const std::vector<float>& catprob, std::int16_t top) {
    for (std::int16_t k = 0; k <= top && static_cast<std::size_t>(k) < catprob.size(); ++k) {
        r -= catprob[static_cast<std::size_t>(k)];
        // With probabilities 0.2, 0.5 and 0.3 a draw of 0.6 leaves 0.4 and then about -0.1, so
        // category 1 is returned.
        if (!(r > 0)) return k;
    }
    // Probabilities that sum to a little less than 1 leave the top category.
    return top;
}

std::int32_t datacode(const ModelArrays& m, const Observation& o, std::int16_t category) {
    // A scale that lost an unobserved category numbers its categories past
    // the gap one lower than their codes: the scale's own code is written.
    const std::int32_t code = categorycode(m, table8scale(m, o.curscale), category);
    if (code >= 0) return code;
    // Without a code from the scale, a datum that differs from its category shows that the
    // observation's codes are shifted, so the offset is added: category 2 with offset 1 gives 3.
    return o.obsdatum != o.obscategory ? category + cell(m.scaleoffset, o.curscale) : category;
}

std::string simulline(const std::vector<std::int32_t>& numbers, const std::vector<bool>& present, float weight,
                      const std::string& replication, std::int32_t category, std::int16_t datum) {
    std::string line;
    for (std::size_t n = 0; n < numbers.size(); ++n)
        line += (n < present.size() && present[n] ? withoutblank(numbertext(numbers[n])) : std::string()) + ",";
    // With R as replication character, weight 2, elements 3 and 7 around an empty position and
    // category 1, the line starts R2,3,,7,1 ; and ends with the datum.
    if (weight != 1.0f) line = replication + withoutblank(numbertext(weight)) + "," + line;
    return line + withoutblank(numbertext(category)) + " ;" + numbertext(datum);
}

void simulfile(const StorePass& pass, const SpecState& spec, const SpecFileOut& out,
               const std::function<float()>& draw) {
    PassControl& control = pass.control;
    try {
        ModelArrays& m = pass.arrays;
        const Settings& s = pass.settings;
        auto put = [&out](const std::string& line) {
            out.line(line);
            return !out.report.stopping();
        };
        if (!put("; Simulated data matching the empirical data structure")) return;
        if (!put("; " + s.title)) return;
        const std::string& data = spec.datafiles;
        if (!put("; matching: " + (data.empty() ? spec.specfile : data))) return;

        StoreState& st = pass.store.state();
        startpass(st, s.progresswidth, control);
        if (control.stopping()) return;
        if (!pass.pendingerror()) {
            // A reference to the pass's current observation, which nextobservation refills, so the
            // loop sees each new one without fetching it.
            const Observation& o = st.current;
            const std::int32_t positions = m.activepositions;
            std::vector<std::int32_t> numbers(static_cast<std::size_t>(positions > 0 ? positions : 0));
            std::vector<bool> present(numbers.size());
            for (;;) {
                nextobservation(pass.store, m, pass.tables, control);
                if (control.stopping()) return;
                if (o.obsstatus == -5) break;
                // Skipped before the draw, so unusable observations take no number from the
                // generator.
                if (o.obsstatus <= 0) continue;
                currentprobs(st.current, m, s.hardware);
                const std::int32_t k = datacode(m, o, drawncategory(draw(), m.catprob, o.topcategory));
                for (std::int32_t n = 1; n <= positions; ++n) {
                    const std::int32_t e = cell(m.currentelements, n);
                    // Both vectors are reused, so presence and number are set at every position,
                    // or an element of the previous observation would remain.
                    present[static_cast<std::size_t>(n - 1)] = e >= 1;
                    numbers[static_cast<std::size_t>(n - 1)] = e >= 1 ? elementnumber(m, e) : 0;
                }
                if (!put(simulline(numbers, present, o.curweight, s.replication, k, o.obsdatum))) return;
            }
            closepassbar(st, s.progresswidth, control);
        }
        if (!out.screenmode) out.files.close(out.n);
    } catch (const std::exception& x) {
        control.internalerror(internalerrortext("simulfile", 0, 0, x.what()));
    }
}

}  // namespace kelvor
