/*
 * Fills the state of the built-in graph window straight from the run's tables, with no file in
 * between. builtingraphitems passes the scales through the same hand-over structure that the
 * separate programs get, adjusts them and loads them into s. builtinempirical sizes its grids by
 * s.topcategories, so the scales have to be in s before it is called. builtinxrange copies ends
 * that must already be worked out in g. The grids count from 1, while some of the vectors behind
 * them count from 0.
 */
#include "analysis/app/window/builtingraph.h"

#include <algorithm>

#include "analysis/output/graphdata.h"
#include "analysis/output/graphhandoff.h"
#include "analysis/report/table8scale.h"
#include "analysis/state/arrays.h"
#include "analysis/state/fitstate.h"
#include "analysis/state/modeltablesstate.h"
#include "analysis/state/settings.h"
#include "common/tablecells.h"
#include "common/textutil.h"
#include "common/utf8text.h"
#include "tools/graphs/handover/handover.h"
#include "tools/graphs/model/categoryprobs.h"
#include "tools/graphs/standard/engine/axes.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/fromhandover.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/variant.h"

namespace kelvor {

namespace {

constexpr const char* kSource = "graphbuttons";

// builtingraphitems pairs entry i - 1 of this result with scale i of the hand-over data, so the
// order of scaleorderlist must be kept. The default of -1 is skipped like any negative entry.
std::vector<std::int32_t> listedscales(const ModelArrays& r, const ModelTables& models) {
    std::vector<std::int32_t> scales;
    for (std::int32_t p = 1; p <= models.scaleinuse; ++p) {
        const std::int32_t s = cell(r.scaleorderlist, p, std::int32_t{-1});
        if (s >= 0) scales.push_back(s);
    }
    return scales;
}

// The label of category `k`: that of its raw value (completelabels gave an
// unlabelled one its number); with no raw value, the bottom's code plus k.
std::string categorylabel(const ModelArrays& r, const Table8Scale& t, std::int16_t k) {
    // A negative code means no raw value: with bottom 1, category 2 is then labelled "3". A blank
    // label falls back to the code itself, so this also works where completelabels has not filled
    // the table.
    const std::int32_t code = categorycode(r, t, k);
    if (code < 0) return std::to_string(t.bottom + k);
    const std::string label = trimblanks(cell(r.catlabels, t.scale, code));
    return label.empty() ? std::to_string(code) : label;
}

}  // namespace

void completelabels(ModelArrays& r, const ModelTables& models) {
    for (const std::int32_t s : listedscales(r, models)) {
        if (r.catlabels.size() <= static_cast<std::size_t>(s)) r.catlabels.resize(static_cast<std::size_t>(s) + 1);
        std::vector<std::string>& labels = r.catlabels[static_cast<std::size_t>(s)];
        // Raw values run from 0 to maxcategory inclusive, so a maxcategory of 4 needs five labels.
        // The max with 0 keeps a negative maxcategory from becoming a huge size. The list is only
        // lengthened here, so longer ones keep their labels.
        if (labels.size() <= static_cast<std::size_t>(std::max<std::int16_t>(r.maxcategory, 0)))
            labels.resize(static_cast<std::size_t>(std::max<std::int16_t>(r.maxcategory, 0)) + 1);
        for (std::int32_t raw = 0; raw <= r.maxcategory; ++raw)
            if (trimblanks(labels[static_cast<std::size_t>(raw)]).empty())
                labels[static_cast<std::size_t>(raw)] = std::to_string(raw);
    }
}

BuiltinList builtingraphitems(const Settings& settings, const ModelArrays& r, const ModelTables& models,
                              const FitState& fit, plotmill32::GraphState& s) {
    s.variant = &plotmill32::builtinvariant();
    s.exename = "minikel";

    // The scales as the hand-over file has them, in the built-in window's own
    // forms: every category labelled (its raw value's label, or its number),
    // category 0 active and holding 1 for a Rasch rating scale, anchoring
    // only active or not, the tops within the largest category.
    graphs::Handover h;
    handoveritems(handoverinput(settings, r, models, fit, 0), h);
    const std::vector<std::int32_t> scales = listedscales(r, models);
    // The smaller of the two counts, so that the loop reads neither modeltypes nor scales past its
    // end.
    const std::int64_t n = std::min<std::int64_t>(h.modeltypes.bound(), static_cast<std::int64_t>(scales.size()));
    const std::int32_t m = std::max<std::int32_t>(r.maxcategory, 0);
    // New grids are filled beside the old ones because the loop still reads h.thresholds and
    // h.anchors; they replace them after it.
    graphs::Grid<double> thresholds(n, m);
    graphs::Grid<std::int64_t> anchors(n, m);
    graphs::Grid<std::string> labels(n, m);
    for (std::int64_t i = 1; i <= n; ++i) {
        const Table8Scale t = table8scale(r, scales[static_cast<std::size_t>(i - 1)]);
        const std::int32_t top = std::clamp<std::int32_t>(t.top, 0, m);
        // Has to agree with the new grids, which go no further than category m: with m = 4, a top
        // of 6 is stored as 4.
        h.tops.set(i, top);
        thresholds.set(i, 0, h.modeltypes[i] == 0 ? 1.0 : h.thresholds(i, 0));
        anchors.set(i, 0, 1);
        for (std::int16_t k = 1; k <= top; ++k) {
            thresholds.set(i, k, h.thresholds(i, k));
            anchors.set(i, k, h.anchors(i, k) == 0 ? 0 : 1);
        }
        for (std::int16_t k = 0; k <= top; ++k) labels.set(i, k, categorylabel(r, t, k));
    }
    h.thresholds = std::move(thresholds);
    h.anchors = std::move(anchors);
    h.labels = std::move(labels);
    // s is filled from h here, so changes to h have to be finished by now.
    plotmill32::fromhandover(h, s);
    // Poisson scales draw beyond their top category.
    s.pointprobabilities.assign(static_cast<std::size_t>(std::max(m, graphmodel::poissonLastCategory)) + 1, 0.0);

    BuiltinList list;
    for (std::int64_t i = 1; i <= h.descriptions.bound(); ++i) {
        const std::string& description = h.descriptions[i];
        // Counts the bytes of the description as stored, before utf8substitute, which may change
        // the length of the row shown.
        list.longest = std::max(list.longest, description.size());
        list.rows.push_back(utf8substitute(description, settings.utf8encoded, settings.utf8sub));
    }
    return list;
}

// Works in two passes over the bins: the first finds the largest number of non-empty bins, which
// sizes the grids, and the second fills them. If two items have 3 and 5 such bins, the grids get 5
// rows and the first item fills 3 of them. Index 0 of g.items is not read.
void builtinempirical(const GraphData& g, plotmill32::GraphState& s) {
    const std::int32_t items = s.topcategories.bound();
    std::int32_t bins = 0;
    for (std::int32_t i = 1; i <= items && static_cast<std::size_t>(i) < g.items.size(); ++i) {
        std::int32_t counted = 0;
        for (const EmpiricalBin& b : g.items[static_cast<std::size_t>(i)]) counted += b.count > 0;
        bins = std::max(bins, counted);
    }
    s.empranpresent = false;
    // Reset before the fill, so that no maximum from an earlier request stays in s.
    s.maxrinfo = 0;
    for (auto* e : {&s.binmeasures, &s.binscores, &s.bincounts}) e->resize(bins, items);
    for (auto* e : {&s.binrandomfirst, &s.binrandomsecond, &s.binrandomthird}) e->resize(bins, items);
    for (std::int32_t i = 1; i <= items && static_cast<std::size_t>(i) < g.items.size(); ++i) {
        std::int32_t k = 0;
        for (const EmpiricalBin& b : g.items[static_cast<std::size_t>(i)]) {
            // Has to match the test used for counting above, or k could run past bins. k counts
            // the kept bins, so empty ones leave no gap.
            if (!(b.count > 0)) continue;
            ++k;
            s.binmeasures.set(k, i, b.x);
            s.binscores.set(k, i, b.observed);
            s.bincounts.set(k, i, b.count);
            s.binrandomfirst.set(k, i, b.zsquared);
            s.binrandomsecond.set(k, i, b.variance);
            s.binrandomthird.set(k, i, b.sqresidual);
            s.empranpresent = true;
            // Compares zsquared / count with the maximum so far by multiplying instead of
            // dividing. With maxrinfo 2, count 4 and zsquared 10, 8 is less than 10 and the
            // maximum becomes 2.5.
            if (static_cast<double>(s.maxrinfo) * b.count < b.zsquared)
                s.maxrinfo = static_cast<float>(static_cast<double>(b.zsquared) / b.count);
        }
    }

    std::int32_t pairs = 0;
    for (const auto& cellbins : g.catfreq) {
        std::int32_t counted = 0;
        for (const CategoryBin& b : cellbins) counted += b.count > 0;
        pairs = std::max(pairs, counted);
    }
    s.allcats = std::max(g.categorycells, 0);
    s.empcatmeas.resize(s.allcats, pairs);
    s.empcatcnt.resize(s.allcats, pairs);
    // Cell j, counted from 1, is read from g.catfreq at j - 1. These grids take the cell first and
    // the bin second, the reverse of binmeasures and its companions. The size test leaves cells
    // without data unfilled.
    for (std::int32_t j = 1; j <= s.allcats && static_cast<std::size_t>(j - 1) < g.catfreq.size(); ++j) {
        std::int32_t k = 0;
        for (const CategoryBin& b : g.catfreq[static_cast<std::size_t>(j - 1)]) {
            if (!(b.count > 0)) continue;
            ++k;
            s.empcatmeas.set(j, k, b.x);
            s.empcatcnt.set(j, k, b.count);
        }
    }
}

void builtinxrange(const GraphData& g, plotmill32::GraphState& s) {
    s.rlowvalueRel = s.rlowvalueAbs = static_cast<float>(g.xaxislow);
    s.rhighvalueRel = s.rhighvalueAbs = static_cast<float>(g.xaxishigh);
    s.rlowI = plotmill32::roundlong(g.xaxislow, kSource, 3);
    s.rhighI = g.xaxishigh;
    s.lowvalu = g.xsliderlow;
    s.highvalued = g.xsliderhigh;
    // Comes last because it is given s alone and needs the ends stored above.
    plotmill32::axesfromends(s);
}

}  // namespace kelvor
