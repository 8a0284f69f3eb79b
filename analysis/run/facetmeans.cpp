/*
 * Derives facet-level results from element statuses and writes them back into the model arrays.
 * One function averages measures, the other clears the subset flags of anchored elements that no
 * other anchored element shares a group with. Neither calls the other, and both read the status
 * table without changing it.
 */
#include "analysis/run/facetmeans.h"

#include <algorithm>
#include <vector>

#include "analysis/state/arrays.h"
#include "common/tablecells.h"

namespace kelvor {

void facetmeans(ModelArrays& m) {
    for (std::int16_t f = 1; f <= m.nfacets; ++f) {
        setcell(m.facetmeanmeasure, f, 0.0f);
        // Such a facet is passed over but has its mean set to 0 first, so no old value remains.
        if (cell(m.labelwidth, f) < 1) continue;
        double sum = 0;
        std::int32_t count = 0;
        for (std::int32_t e = cell(m.facetlow, f); e <= cell(m.facethigh, f) && e >= 0; ++e) {
            const std::int16_t st = cell(m.elemstatus, e);
            // Other statuses stay out of the mean: measures 1.0 and 2.0 with status 1 or -1 and
            // 5.0 with status -2 give 1.5.
            if (st == 1 || st == -1) {
                sum += cell(m.elemmeasure, e);
                count += 1;
            }
        }
        if (count > 0) setcell(m.facetmeanmeasure, f, static_cast<float>(sum / count));
    }
}

void singletongroups(ModelArrays& m) {
    // The shortest table bounds both loops, which index all three directly.
    const std::size_t slots = std::min(m.elemstatus.size(), std::min(m.elemgroup.size(), m.elemsubsetflag.size()));
    for (std::size_t e = 1; e < slots; ++e)
        if (m.elemstatus[e] == 1 && m.elemgroup[e] < 1) m.elemsubsetflag[e] = 0;
    for (std::int16_t f = 1; f <= m.nfacets; ++f) {
        const std::int32_t maxgroup = cell(m.facetmaxgroup, f);
        if (maxgroup <= 0) continue;
        const std::int32_t low = std::max<std::int32_t>(cell(m.facetlow, f), 1);
        const std::int32_t high = std::min<std::int32_t>(cell(m.facethigh, f), static_cast<std::int32_t>(slots) - 1);
        // Indexed by group number, so entry 0 stays unused.
        std::vector<std::int32_t> anchored(static_cast<std::size_t>(maxgroup) + 1, 0);
        for (std::int32_t e = low; e <= high; ++e) {
            const std::int32_t g = m.elemgroup[static_cast<std::size_t>(e)];
            if (m.elemstatus[static_cast<std::size_t>(e)] == 1 && g >= 1 && g <= maxgroup)
                anchored[static_cast<std::size_t>(g)] += 1;
        }
        bool single = false;
        // Anchored elements in groups 1, 1 and 2 give counts 2 and 1: only the element in group 2
        // has its flag cleared.
        for (std::int32_t g = 1; g <= maxgroup; ++g) single = single || anchored[static_cast<std::size_t>(g)] == 1;
        if (!single) continue;
        for (std::int32_t e = low; e <= high; ++e) {
            const std::int32_t g = m.elemgroup[static_cast<std::size_t>(e)];
            if (m.elemstatus[static_cast<std::size_t>(e)] == 1 && g >= 1 && g <= maxgroup &&
                anchored[static_cast<std::size_t>(g)] == 1)
                m.elemsubsetflag[static_cast<std::size_t>(e)] = 0;
        }
    }
}

}  // namespace kelvor
