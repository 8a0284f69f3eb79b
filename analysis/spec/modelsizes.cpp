/*
 * Works out the highest instance index that the statements can call for and makes the instance and
 * scale tables reach it. It reads the normalised terms, so modelsetup must have filled modelfields
 * first. A table that is already large enough is left alone with its contents, while a smaller one
 * is replaced by a cleared one.
 */
#include "analysis/spec/modelsizes.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "analysis/core/errorreporter.h"
#include "analysis/core/messagesink.h"
#include "analysis/state/arrays.h"

namespace kelvor {

namespace {

// An empty table gives -1, which is below any needed index, so it is always sized.
std::int64_t upperbound(std::size_t size) { return static_cast<std::int64_t>(size) - 1; }

// The element-index span of the facet at entered position b; -1 when the
// facet has no elements (or is not a facet of the tables).
std::int64_t hashspan(const ModelArrays& r, std::int16_t b) {
    if (b < 0 || static_cast<std::size_t>(b) >= r.activefacet.size()) return -1;
    const std::int16_t f = r.activefacet[static_cast<std::size_t>(b)];
    if (f < 0 || static_cast<std::size_t>(f) >= r.facetlow.size() || static_cast<std::size_t>(f) >= r.facethigh.size())
        return -1;
    // The result is an index span, not a count: elements 1 to 30 give 29, for instances 0 to 29.
    // The subtraction is done in 64 bits so that it cannot overflow.
    return static_cast<std::int64_t>(r.facethigh[static_cast<std::size_t>(f)]) -
           r.facetlow[static_cast<std::size_t>(f)];
}

}  // namespace

void modelsizes(ModelArrays& r, MessageSink& lines) {
    // The largest single need is kept, not a sum over the statements.
    std::int64_t top = r.nmodels;
    for (std::int32_t i = 0; i <= r.nmodels; ++i)
        for (std::int16_t b = r.activepositions; b >= 1; --b) {
            const auto bi = static_cast<std::size_t>(b);
            if (bi >= r.modelfields.size() || static_cast<std::size_t>(i) >= r.modelfields[bi].size()) continue;
            if (r.modelfields[bi][static_cast<std::size_t>(i)].find('#') != std::string::npos)
                top = std::max(top, hashspan(r, b));
        }
    if (top < 0) top = 0;
    try {
        const auto n = static_cast<std::size_t>(top);
        const auto positions = static_cast<std::size_t>(std::max<std::int16_t>(r.activepositions, 0));
        if (upperbound(r.instancescale.size()) < top || upperbound(r.instancemodel.size()) < top) {
            // 100 entries more than needed are made. The two tables are replaced together, so they
            // stay the same size.
            r.instancemodel.assign(n + 101, 0);
            r.instancescale.assign(n + 101, 0);
        }
        // One flat table holds `positions` cells for each instance. With top 4 and three positions
        // the bound must reach 12, and a new table gets 104 * 3 + 1 = 313 cells.
        if (upperbound(r.instanceterms.size()) < top * static_cast<std::int64_t>(positions))
            r.instanceterms.assign((n + 100) * positions + 1, 0);
        if (upperbound(r.scaletop.size()) < top || upperbound(r.scalecodenumber.size()) < top) {
            r.scaletop.assign(n + 1, 0);
            r.scalecodenumber.assign(n + 1, 0);
        }
        const std::int64_t scalebound = upperbound(r.catdatacount.size());
        const std::int64_t categorybound = r.catdatacount.empty() ? -1 : upperbound(r.catdatacount[0].size());
        const std::int64_t scales = std::max(top, scalebound);
        // At least categories 0 to 5 are kept, and neither dimension shrinks when the table is
        // replaced.
        const std::int64_t categories = categorybound < 6 ? 5 : categorybound;
        if (scalebound < scales || categorybound < categories)
            r.catdatacount.assign(static_cast<std::size_t>(scales) + 1,
                                  std::vector<double>(static_cast<std::size_t>(categories) + 1, 0.0));
    } catch (const std::bad_alloc&) {
        lines.internalerror(internalerrortext("modelsizes", 0, 7, "Out of memory"));
    } catch (const std::length_error&) {
        lines.internalerror(internalerrortext("modelsizes", 0, 7, "Out of memory"));
    }
}

}  // namespace kelvor
