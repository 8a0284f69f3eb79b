#include "analysis/output/simulfile.h"

#include <exception>
#include <random>

#include "analysis/state/analysis.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/files.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/formutils.h"
#include "analysis/core/headingtexts.h"
#include "analysis/core/modelkernel.h"
#include "analysis/core/screenwriters.h"
#include "analysis/core/specerrors.h"
#include "analysis/data/obspass.h"
#include "analysis/data/runstore.h"
#include "analysis/kernel/catprobs.h"
#include "analysis/output/specoutput.h"
#include "analysis/report/speclines.h"
#include "common/numbertext.h"
#include "common/tablecells.h"

namespace kelvor {

std::int16_t drawncategory(float r, const std::vector<float>& catprob, std::int16_t top) {
    for (std::int16_t k = 0; k <= top && static_cast<std::size_t>(k) < catprob.size(); ++k) {
        r -= catprob[static_cast<std::size_t>(k)];
        if (!(r > 0)) return k;
    }
    // Probabilities that sum to a little less than 1 leave the top category.
    return top;
}

std::string simulline(const std::vector<std::int32_t>& numbers, const std::vector<bool>& present, float weight,
                      const std::string& replication, std::int32_t category, std::int16_t datum) {
    std::string line;
    for (std::size_t n = 0; n < numbers.size(); ++n)
        line += (n < present.size() && present[n] ? withoutblank(numbertext(numbers[n])) : std::string()) + ",";
    if (weight != 1.0f) line = replication + withoutblank(numbertext(weight)) + "," + line;
    return line + withoutblank(numbertext(category)) + " ;" + numbertext(datum);
}

void simulfile(Analysis& a, std::int16_t mode) {
    // Seconds since midnight, as the seed of the day's generator.
    std::mt19937 generator(static_cast<std::uint32_t>(secondsSinceMidnight()));
    // 24 random bits: a float in [0, 1) that never rounds up to 1.
    auto draw = [&generator]() { return static_cast<float>(generator() >> 8) * (1.0f / 16777216.0f); };
    simulfile(a, mode, draw);
}

void simulfile(Analysis& a, std::int16_t, const std::function<float()>& draw) {
    try {
        ModelArrays& m = a.arrays;
        if (!outputfileusable(a, kSimulatedFile)) return;
        RunReport report(a);
        RunFiles files(a);
        const SpecFileOut fileout{report, files, a.report.screenmode != 0};
        auto out = [&a, &fileout](const std::string& line) {
            specfileline(fileout, kSimulatedFile, line);
            return !stopping(a);
        };
        const std::string& data = a.spec.datafiles;
        if (!out("; Simulated data matching the empirical data structure")) return;
        if (!out("; " + a.settings.title)) return;
        if (!out("; matching: " + (data.empty() ? a.spec.specfile : data))) return;

        startpass(a);
        if (stopping(a)) return;
        if (a.run.errornumber != 0) {
            specerrors(a, a.report.outputline, m.nfacets, m.datafacets, 255, 0, "");
            a.run.errornumber = 0;
        } else {
            const Observation& o = a.store.current;
            const std::int32_t positions = m.activepositions;
            std::vector<std::int32_t> numbers(static_cast<std::size_t>(positions > 0 ? positions : 0));
            std::vector<bool> present(numbers.size());
            for (;;) {
                nextobservation(a);
                if (stopping(a)) return;
                if (o.obsstatus == -5) break;
                if (o.obsstatus <= 0) continue;
                currentprobs(a.store.current, m, a.settings.hardware);
                std::int32_t k = drawncategory(draw(), m.catprob, o.topcategory);
                // The drawn category in the numbering of the data.
                if (o.obsdatum != o.obscategory) k += cell(m.scaleoffset, o.curscale);
                for (std::int32_t n = 1; n <= positions; ++n) {
                    const std::int32_t e = cell(m.currentelements, n);
                    present[static_cast<std::size_t>(n - 1)] = e >= 1;
                    numbers[static_cast<std::size_t>(n - 1)] = e >= 1 ? elementnumber(m, e) : 0;
                }
                if (!out(simulline(numbers, present, o.curweight, a.settings.replication, k, o.obsdatum))) return;
            }
            closepassbar(a);
        }
        if (a.report.screenmode == 0) closefile(a, kSimulatedFile);
    } catch (const std::exception& x) {
        internalerror(a, traptext("simulfile", 0, 0, x.what()));
    }
}

}  // namespace kelvor
