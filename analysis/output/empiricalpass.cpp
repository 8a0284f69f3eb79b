/*
 * Bins the stored observations by measure for the empirical curves. binpass widens the range,
 * numbers the graph items, then reads observations one at a time and adds each to an EmpiricalBins
 * object, whose finish fills the graph data at the end. graphitemscales and itemmap number the
 * items separately and must agree, because the first supplies the top categories and the second
 * picks the item an observation goes to. graphsetup serves requests without empirical curves and
 * uses the same numbering for its item count.
 */
#include "analysis/output/empiricalpass.h"

#include <algorithm>
#include <exception>

#include "analysis/core/errorreporter.h"
#include "analysis/core/modelkernel.h"
#include "analysis/core/screenwriters.h"
#include "analysis/core/specerrors.h"
#include "analysis/data/obspass.h"
#include "analysis/data/runstore.h"
#include "analysis/output/graphdata.h"
#include "analysis/state/analysis.h"
#include "common/tablecells.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

// A pass range that is not wider than its low becomes low - 1 .. low + 1.
void widenrange(EstimationState& est) {
    // Written as a negation so that a high that is not a number is replaced too. Equal ends 2 and
    // 2 become 1 and 3; a high below the low is dropped, so 0.5 and -1 become -0.5 and 1.5.
    if (!(est.measurehigh > est.measurelow)) {
        const float low = est.measurelow;
        est.measurehigh = low + 1;
        est.measurelow = low - 1;
    }
}

// The graph item an observation adds to, per element (facet entry) or per
// scale (Scales entry); 0 for none.
struct ItemMap {
    std::int32_t facet = 0;
    std::int32_t first = 0;           // first element index of the facet
    std::vector<std::int32_t> items;  // element - first, or scale

    std::int32_t at(std::int64_t key) const {
        // Any key outside the table gives 0, which EmpiricalBins::add takes as belonging to no
        // item.
        if (key < 0 || static_cast<std::size_t>(key) >= items.size()) return 0;
        return items[static_cast<std::size_t>(key)];
    }
};

ItemMap itemmap(const ModelArrays& m, const FitState& fit, std::int32_t graphfacet,
                const std::vector<std::int32_t>& scales) {
    ItemMap map;
    map.facet = graphfacet;
    if (graphfacet >= 1) {
        map.first = cell(m.facetlow, graphfacet);
        const std::int32_t last = cell(m.facethigh, graphfacet);
        // A facet without elements leaves `items` empty, so that at() gives 0 for every key.
        if (map.first < 1 || last < map.first) return map;
        map.items.assign(static_cast<std::size_t>(last - map.first) + 1, 0);
        // Only elements with a scale of 0 or more get a number, by the same test and in the same
        // order as in graphitemscales. Three elements with scales 0, -1 and 2 become items 1, 0
        // and 2.
        std::int32_t item = 0;
        for (std::int32_t e = map.first; e <= last; ++e)
            if (cell(fit.elemscale, e, std::int16_t{-1}) >= 0)
                map.items[static_cast<std::size_t>(e - map.first)] = ++item;
        return map;
    }
    std::int32_t most = 0;
    for (std::size_t i = 1; i < scales.size(); ++i) most = std::max(most, scales[i]);
    // Scales not in the list keep item 0. For the list -1, 3, 0, 3 the table has four entries;
    // filling it backwards lets item 1 overwrite item 3 for scale 3, and scale 0 gets item 2.
    map.items.assign(static_cast<std::size_t>(most) + 1, 0);
    // A scale listed twice adds to its first item.
    for (std::size_t i = scales.size(); i-- > 1;)
        if (scales[i] >= 0) map.items[static_cast<std::size_t>(scales[i])] = static_cast<std::int32_t>(i);
    return map;
}

std::vector<std::int16_t> itemtops(const ModelArrays& m, const std::vector<std::int32_t>& scales) {
    std::vector<std::int16_t> tops(scales.size(), 0);
    // A negative top counts as 0, so each item has at least one category.
    for (std::size_t i = 1; i < scales.size(); ++i) tops[i] = std::max<std::int16_t>(cell(m.scaletop, scales[i]), 0);
    return tops;
}

// The pass itself; false when it ended without results.
bool binpass(Analysis& a, GraphData& g, std::int32_t graphfacet) {
    widenrange(a.estim);
    const std::vector<std::int32_t> scales = graphitemscales(a.arrays, a.models, a.fit, graphfacet);
    const ItemMap map = itemmap(a.arrays, a.fit, graphfacet, scales);
    // Needs the range as widened above, and the tops in item order, as they fix the layout of the
    // category cells.
    EmpiricalBins bins(a.estim.measurelow, a.estim.measurehigh, a.settings.uscale, itemtops(a.arrays, scales));

    startpass(a);
    if (stopping(a)) return false;
    // An error pending after startpass is reported and then cleared unless the run is stopping, so
    // that the run can go on; `g` has not been touched yet.
    if (a.run.errornumber != 0) {
        specerrors(a, a.report.outputline, a.arrays.nfacets, a.arrays.datafacets, 255, 0, "");
        if (!stopping(a)) a.run.errornumber = 0;
        return false;
    }
    ModelArrays& m = a.arrays;
    const PassTables tables = passtables(a);
    std::vector<float> catprob(306, 0.0f);
    for (;;) {
        nextobservation(a, tables);
        if (stopping(a)) return false;
        // A copy: the calls below are given this one and not the store's current observation.
        Observation o = a.store.current;
        // The end mark has to be tested before the skip below, since -5 is also less than 1 and
        // would otherwise keep the loop going.
        if (o.obsstatus == -5) break;
        if (o.obsstatus < 1) continue;
        // The buffer only grows: it starts at 306 entries, and a top category of 200 raises it to
        // 402.
        const std::size_t need = static_cast<std::size_t>(std::max<std::int16_t>(o.topcategory, 1)) * 2 + 2;
        if (catprob.size() < need) catprob.assign(need, 0.0f);
        // Must come before residualterms, which gets the same catprob through `ct`.
        currentprobs(o, scalerow(m, o.curscale), a.settings.hardware, catprob);
        // The run's category tables are only read: nothing is accumulated.
        CategoryTables ct{catprob, m.catexpcount, m.catcumvar, m.scaleoffset};
        residualterms(o, ct, false);
        // The bin counts for the empirical range whether or not an item takes it.
        bins.touch(o.obsmeasure);
        // The observed category in the scale's reported numbering.
        const std::int16_t offset = o.obsdatum != o.obscategory ? cell(m.scaleoffset, o.curscale) : std::int16_t{0};
        // With a scale offset of 1, category 2 observed as datum 3 is reported as 3; when datum
        // and category are equal, no offset is added.
        const float reported = static_cast<float>(o.obscategory + offset);
        // Both numberings are passed: the reported value goes into the observed sum, the category
        // counted from 0 selects the category cell.
        auto add = [&](std::int32_t item) {
            bins.add(item, o.obsmeasure, reported, o.obscategory, o.residualsq, o.stdresidualsq, o.modelvariance);
        };
        if (graphfacet >= 1) {
            // An element entered at two positions counts twice.
            for (std::int32_t p = 1; p <= m.activepositions; ++p) {
                // Only positions that hold the graphed facet count, and element 0 means that the
                // position has no element.
                if (cell(m.activefacet, p) != graphfacet) continue;
                const std::int32_t e = cell(m.currentelements, p);
                if (e != 0) add(map.at(static_cast<std::int64_t>(e) - map.first));
            }
        } else {
            add(map.at(o.curscale));
        }
    }
    closepassbar(a);
    // `g` is first written here, so each earlier return leaves it as it was.
    bins.finish(g);
    return true;
}

}  // namespace

std::vector<std::int32_t> graphitemscales(const ModelArrays& m, const ModelTables& models, const FitState& fit,
                                          std::int32_t graphfacet) {
    // The placeholder at index 0 makes items count from 1; the number of items is therefore the
    // size less 1.
    std::vector<std::int32_t> scales(1, -1);
    if (graphfacet <= 0) {
        for (std::int32_t p = 1; p <= models.scaleinuse; ++p)
            scales.push_back(cell(m.scaleorderlist, p, std::int32_t{-1}));
    } else if (graphfacet <= m.nfacets) {
        // A facetlow below 1 ends the loop at once, and a facet number above nfacets never gets
        // here; both leave just the placeholder.
        for (std::int32_t e = cell(m.facetlow, graphfacet); e >= 1 && e <= cell(m.facethigh, graphfacet); ++e) {
            const std::int16_t s = cell(fit.elemscale, e, std::int16_t{-1});
            if (s >= 0) scales.push_back(s);
        }
    }
    return scales;
}

void fillempirical(Analysis& a, GraphData& g, std::int32_t graphfacet) {
    if (stopping(a)) return;
    // An exception, such as running out of memory for the bins, becomes a reported internal error
    // and does not reach the caller. The result of binpass is not needed, as it reports its own
    // errors.
    try {
        binpass(a, g, graphfacet);
    } catch (const std::exception& x) {
        internalerror(a, internalerrortext("zvsub", graphfacet, 0, x.what()));
    }
}

void graphsetup(EstimationState& est, const ModelArrays& m, const ModelTables& models, const FitState& fit,
                GraphData& g, std::int32_t graphfacet) {
    widenrange(est);
    graphsetup(g, static_cast<std::int32_t>(graphitemscales(m, models, fit, graphfacet).size()) - 1);
}

}  // namespace kelvor
