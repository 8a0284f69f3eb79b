#include "analysis/output/subsetanchor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "analysis/state/analysis.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/files.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/formutils.h"
#include "analysis/core/headingtexts.h"
#include "analysis/core/screenwriters.h"
#include "analysis/data/subsets.h"
#include "analysis/output/specoutput.h"
#include "analysis/report/speclines.h"
#include "common/numbertext.h"
#include "common/tablecells.h"

namespace kelvor {

namespace {

// Progress marks due after `slot` of `slots`: the nearest whole number,
// halves to the even one.
std::int64_t marksdue(std::int32_t width, std::int32_t slot, std::int32_t slots) {
    if (slots <= 0) return width;
    return static_cast<std::int64_t>(
        std::nearbyint(static_cast<double>(width) * static_cast<double>(slot) / static_cast<double>(slots)));
}

}  // namespace

void subsetanchorfile(Analysis& a) {
    try {
        const ModelArrays& m = a.arrays;
        SubsetTable& subsets = a.estim.subsets;
        std::int64_t& marks = a.store.passmarks;
        if (!outputfileusable(a, kAnchorFile)) return;
        showline(a, "Constructing subset-group-anchor file:");
        showmark(a, ">");
        marks = 0;
        RunReport report(a);
        RunFiles files(a);
        const SpecFileOut fileout{report, files, a.report.screenmode != 0};
        auto out = [&a, &fileout](const std::string& line) {
            specfileline(fileout, kAnchorFile, line);
            return !stopping(a);
        };
        if (!out("To resolve subset problems, copy-and-paste after Labels=")) return;
        if (!out("Non-center= must reference a facet that is not anchored or group-anchored.")) return;

        const std::string umean = numbertext(a.settings.umean);
        bool anyfacet = false;
        bool headed = false;
        for (std::int32_t f = 1; f <= m.nfacets; ++f) {
            const std::int32_t low = cell(m.facetlow, f), high = cell(m.facethigh, f);
            // The facet's groups so far, and its subsets in order of appearance.
            std::int32_t highestgroup = 0;
            std::u16string codes;
            // The element's subset codes (resolved to their roots), or none
            // when it is not in a disconnected subset.
            auto elementcodes = [&](std::int32_t e) -> std::u16string {
                if (cell<std::int16_t>(m.elemsubsetflag, e) != -1) return {};
                return subsetcode(subsets, a.arrays, e);
            };
            for (std::int32_t e = low; e <= high; ++e) {
                highestgroup = std::max(highestgroup, std::abs(static_cast<std::int32_t>(cell(m.elemgroup, e))));
                const std::u16string c = elementcodes(e);
                if (!c.empty() && codes.find(c.front()) == std::u16string::npos) codes += c.front();
            }
            if (codes.empty()) continue;
            anyfacet = true;

            bool listed = false;
            for (std::int32_t e = low; e <= high; ++e) {
                const std::u16string c = elementcodes(e);
                if (!c.empty()) {
                    if (!listed) {
                        const char* heading =
                            headed ? "And/or group anchor this facet:"
                                   : "Group anchor this facet and/or the other facets (please experiment to see what works):";
                        headed = true;
                        if (!out("") || !out(heading) || !out("")) return;
                        if (!out(withoutblank(numbertext(f)) + "," + cell(m.facetlabel, f) +
                                 ", G ; group-anchoring at Umean =" + umean + " with" +
                                 numbertext(static_cast<long long>(codes.size())) + " subsets"))
                            return;
                        if (!out(" ; these element specifications can be placed in your Labels= after the existing "
                                 "element specifications for this facet"))
                            return;
                        listed = true;
                    }
                    // One group per subset, numbered after the facet's own groups.
                    const auto place = static_cast<long long>(codes.find(c.front())) + 1;
                    if (!out(withoutblank(numbertext(elementnumber(m, e))) + "," + cell(m.elemlabel, e) + "," +
                             withoutblank(umean) + "," + numbertext(place + highestgroup)))
                        return;
                }
                const std::int64_t due = marksdue(a.settings.progresswidth, e, m.elemslots);
                if (due > marks) {
                    showmark(a, repchar(static_cast<long>(due - marks), "="));
                    marks = due;
                }
            }
            if (listed && !out("*")) return;
        }
        if (!anyfacet &&
            !out(" Sorry! Group-anchor file could not be constructed automatically. Please see Table 7 for subset "
                 "numbers."))
            return;
        if (a.report.screenmode == 0) closefile(a, kAnchorFile);
        colourline(a, repchar(static_cast<long>(a.settings.progresswidth - marks), "=") + "<");
    } catch (const std::exception& x) {
        internalerror(a, traptext("subsetanchorfile", 0, 0, x.what()));
    }
}

}  // namespace kelvor
