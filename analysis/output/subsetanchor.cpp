/*
 * Builds ready-to-paste group-anchor lines for the facets whose elements fall into disconnected
 * subsets. Each facet's elements are walked twice: first to collect the distinct subset codes and
 * the highest group number in use, then to write one line per coded element with a group number
 * above that highest one. The second walk depends on the complete results of the first. Text goes
 * through one small writer that also asks whether the run is stopping, and a stop ends the
 * function with false.
 */
#include "analysis/output/subsetanchor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "analysis/core/errorreporter.h"
#include "analysis/core/formutils.h"
#include "analysis/core/headingtexts.h"
#include "analysis/core/reportsink.h"
#include "analysis/data/obspass.h"
#include "analysis/data/subsets.h"
#include "analysis/output/specoutput.h"
#include "analysis/report/speclines.h"
#include "analysis/state/settings.h"
#include "common/numbertext.h"
#include "common/tablecells.h"

namespace kelvor {

namespace {

// Progress marks due after `slot` of `slots`: the nearest whole number,
// halves to the even one.
std::int64_t marksdue(std::int32_t width, std::int32_t slot, std::int32_t slots) {
    // Without slots there is nothing to divide by, so the full width counts as due.
    if (slots <= 0) return width;
    // With width 50 and 4 slots, slot 1 gives 12.5 and so 12 marks, while slot 3 gives 37.5 and so
    // 38.
    return static_cast<std::int64_t>(
        std::nearbyint(static_cast<double>(width) * static_cast<double>(slot) / static_cast<double>(slots)));
}

}  // namespace

bool subsetanchorfile(const Settings& s, ModelArrays& m, SubsetTable& subsets, std::int64_t& marks,
                      const SpecFileOut& out, PassControl& progress) {
    try {
        out.report.show("Constructing subset-group-anchor file:");
        progress.mark(">");
        marks = 0;
        // The text is written before the stop is checked, so a false result still means this line
        // went out; callers return at once on false.
        auto line = [&out](const std::string& text) {
            out.line(text);
            return !out.report.stopping();
        };
        if (!line("To resolve subset problems, copy-and-paste after Labels=")) return false;
        if (!line("Non-center= must reference a facet that is not anchored or group-anchored.")) return false;

        const std::string umean = numbertext(s.umean);
        bool anyfacet = false;
        bool headed = false;
        for (std::int32_t f = 1; f <= m.nfacets; ++f) {
            const std::int32_t low = cell(m.facetlow, f), high = cell(m.facethigh, f);
            // The facet's groups so far, and its subsets in order of appearance.
            std::int32_t highestgroup = 0;
            // The position of a code in this string decides its group number later, so codes may
            // be appended but not reordered.
            std::u16string codes;
            // The element's subset codes (resolved to their roots), or none
            // when it is not in a disconnected subset.
            auto elementcodes = [&](std::int32_t e) -> std::u16string {
                if (cell<std::int16_t>(m.elemsubsetflag, e) != -1) return {};
                return subsetcode(subsets, m, e);
            };
            for (std::int32_t e = low; e <= high; ++e) {
                // Group numbers can be negative, so their size is what counts: groups 0, -3 and 2
                // give 3. Elements without a subset code are included too, which keeps new groups
                // clear of every group in the facet.
                highestgroup = std::max(highestgroup, std::abs(static_cast<std::int32_t>(cell(m.elemgroup, e))));
                const std::u16string c = elementcodes(e);
                // An element is placed by its first code alone, and a code already seen is not
                // added again.
                if (!c.empty() && codes.find(c.front()) == std::u16string::npos) codes += c.front();
            }
            // The progress marks of a skipped facet are not lost: they are worked out from the
            // element slot, so the next listed facet catches up.
            if (codes.empty()) continue;
            anyfacet = true;

            bool listed = false;
            for (std::int32_t e = low; e <= high; ++e) {
                const std::u16string c = elementcodes(e);
                if (!c.empty()) {
                    // The heading waits for the first coded element. `listed` starts afresh for
                    // each facet, while `headed` lasts across facets and picks the shorter wording
                    // after the first.
                    if (!listed) {
                        const char* heading = headed ? "And/or group anchor this facet:"
                                                     : "Group anchor this facet and/or the other facets (please "
                                                       "experiment to see what works):";
                        headed = true;
                        if (!line("") || !line(heading) || !line("")) return false;
                        if (!line(withoutblank(numbertext(f)) + "," + cell(m.facetlabel, f) +
                                  ", G ; group-anchoring at Umean =" + umean + " with" +
                                  numbertext(static_cast<long long>(codes.size())) + " subsets"))
                            return false;
                        if (!line(" ; these element specifications can be placed in your Labels= after the existing "
                                  "element specifications for this facet"))
                            return false;
                        listed = true;
                    }
                    // One group per subset, numbered after the facet's own groups.
                    const auto place = static_cast<long long>(codes.find(c.front())) + 1;
                    // If the elements have codes A, B, A and the highest existing group is 2, the
                    // places are 1, 2, 1 and the groups written are 3, 4, 3.
                    if (!line(withoutblank(numbertext(elementnumber(m, e))) + "," + cell(m.elemlabel, e) + "," +
                              withoutblank(umean) + "," + numbertext(place + highestgroup)))
                        return false;
                }
                const std::int64_t due = marksdue(s.progresswidth, e, m.elemslots);
                // Many elements in a row can leave the due count unchanged; just the difference
                // from the marks already shown is printed.
                if (due > marks) {
                    progress.mark(repchar(static_cast<long>(due - marks), "="));
                    marks = due;
                }
            }
            if (listed && !line("*")) return false;
        }
        // With no coded element in any facet, this notice takes the place of the anchor lines and
        // the function still returns true.
        if (!anyfacet &&
            !line(" Sorry! Group-anchor file could not be constructed automatically. Please see Table 7 for subset "
                  "numbers."))
            return false;
        if (!out.screenmode) out.files.close(kAnchorFile);
        return true;
    } catch (const std::exception& x) {
        out.report.internalerror(internalerrortext("subsetanchorfile", 0, 0, x.what()));
    }
    return false;
}

}  // namespace kelvor
