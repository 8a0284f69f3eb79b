#include "analysis/app/window/builtingraph.h"

#include <algorithm>
#include <cmath>

#include "analysis/state/analysis.h"
#include "analysis/output/graphdata.h"
#include "analysis/report/table1.h"
#include "analysis/report/table8scale.h"
#include "common/tablecells.h"
#include "common/textutil.h"
#include "common/utf8text.h"
#include "tools/graphs/model/categoryprobs.h"
#include "tools/graphs/standard/engine/axes.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/variant.h"

namespace kelvor {

namespace {

constexpr const char* kSource = "graphbuttons";

std::vector<std::int32_t> listedscales(const Analysis& a) {
    std::vector<std::int32_t> scales;
    for (std::int32_t p = 1; p <= a.models.scaleinuse; ++p) {
        const std::int32_t s = cell(a.arrays.scaleorderlist, p, std::int32_t{-1});
        if (s >= 0) scales.push_back(s);
    }
    return scales;
}

// The label of category `k`: that of its raw value (completelabels gave an
// unlabelled one its number); with no raw value, the bottom's code plus k.
std::string categorylabel(const ModelArrays& r, const Table8Scale& t, std::int16_t k) {
    const std::int32_t code = categorycode(r, t, k);
    if (code < 0) return std::to_string(t.bottom + k);
    const std::string label = trimblanks(cell(r.catlabels, t.scale, code));
    return label.empty() ? std::to_string(code) : label;
}

}  // namespace

void completelabels(Analysis& a) {
    ModelArrays& r = a.arrays;
    for (const std::int32_t s : listedscales(a)) {
        if (r.catlabels.size() <= static_cast<std::size_t>(s)) r.catlabels.resize(static_cast<std::size_t>(s) + 1);
        std::vector<std::string>& labels = r.catlabels[static_cast<std::size_t>(s)];
        if (labels.size() <= static_cast<std::size_t>(std::max<std::int16_t>(r.maxcategory, 0)))
            labels.resize(static_cast<std::size_t>(std::max<std::int16_t>(r.maxcategory, 0)) + 1);
        for (std::int32_t raw = 0; raw <= r.maxcategory; ++raw)
            if (trimblanks(labels[static_cast<std::size_t>(raw)]).empty()) labels[static_cast<std::size_t>(raw)] = std::to_string(raw);
    }
}

BuiltinList builtingraphitems(Analysis& a, plotmill32::GraphState& s) {
    const ModelArrays& r = a.arrays;
    s.variant = &plotmill32::builtinvariant();
    s.exename = "minikel";
    s.umeanSj = a.settings.umean;
    // No user scale is one unit per logit.
    s.uscaleSj = a.settings.uscale == 0 || !std::isfinite(a.settings.uscale) ? 1.0f : a.settings.uscale;
    s.maxexpSj = a.settings.hardware;
    s.byitem = "N";

    const std::vector<std::int32_t> scales = listedscales(a);
    const std::int32_t n = static_cast<std::int32_t>(scales.size());
    const std::int32_t m = std::max<std::int32_t>(r.maxcategory, 0);
    for (auto* list : {&s.modeltypeIj, &s.cratemij, &s.catmaxIj, &s.Catbottomj}) list->resize(n);
    s.dlogit.resize(n);
    s.descCj.resize(n);
    s.catlogitSj.resize(n, m);
    s.catanchorIj.resize(n, m);
    s.catnamesj.resize(n, m);
    // Poisson scales draw beyond their top category.
    s.eSj.assign(static_cast<std::size_t>(std::max(m, graphmodel::poissonLastCategory)) + 1, 0.0);

    BuiltinList list;
    for (std::int32_t i = 1; i <= n; ++i) {
        const std::int32_t scale = scales[static_cast<std::size_t>(i - 1)];
        const Table8Scale t = table8scale(r, scale);
        const std::int32_t top = std::clamp<std::int32_t>(t.top, 0, m);
        s.modeltypeIj.set(i, t.kind);
        s.cratemij.set(i, i);
        s.catmaxIj.set(i, top);
        s.Catbottomj.set(i, t.bottom);
        // Category 0 holds the discrimination: 1 for a Rasch rating scale,
        // whose row keeps none; the count models' own value otherwise.
        const std::vector<float> noparams;
        const auto& params = scale < static_cast<std::int32_t>(r.scaleparam.size()) ? r.scaleparam[static_cast<std::size_t>(scale)] : noparams;
        s.catlogitSj.set(i, 0, t.kind == 0 || params.empty() ? 1.0f : params[0]);
        s.catanchorIj.set(i, 0, 1);
        for (std::int16_t k = 1; k <= top; ++k) {
            s.catlogitSj.set(i, k, cell(params, k));
            s.catanchorIj.set(i, k, cell(r.catstatus, scale, k) == -3 ? 0 : 1);
        }
        for (std::int16_t k = 0; k <= top; ++k) s.catnamesj.set(i, k, categorylabel(r, t, k));
        const std::string description = modeltext(a, scale);
        s.descCj.set(i, description);
        list.longest = std::max(list.longest, description.size());
        list.rows.push_back(utf8substitute(description, a.settings.utf8encoded, a.settings.utf8sub));
    }
    return list;
}

void builtinempirical(const GraphData& g, plotmill32::GraphState& s) {
    const std::int32_t items = s.catmaxIj.bound();
    std::int32_t bins = 0;
    for (std::int32_t i = 1; i <= items && static_cast<std::size_t>(i) < g.items.size(); ++i) {
        std::int32_t counted = 0;
        for (const EmpiricalBin& b : g.items[static_cast<std::size_t>(i)]) counted += b.count > 0;
        bins = std::max(bins, counted);
    }
    s.empranpresent = false;
    s.maxrinfo = 0;
    for (auto* e : {&s.edata1j, &s.edata2j, &s.edata3j}) e->resize(bins, items);
    for (auto* e : {&s.edata4j, &s.edata4j1, &s.edata4j2}) e->resize(bins, items);
    for (std::int32_t i = 1; i <= items && static_cast<std::size_t>(i) < g.items.size(); ++i) {
        std::int32_t k = 0;
        for (const EmpiricalBin& b : g.items[static_cast<std::size_t>(i)]) {
            if (!(b.count > 0)) continue;
            ++k;
            s.edata1j.set(k, i, b.x);
            s.edata2j.set(k, i, b.observed);
            s.edata3j.set(k, i, b.count);
            s.edata4j.set(k, i, b.zsquared);
            s.edata4j1.set(k, i, b.variance);
            s.edata4j2.set(k, i, b.sqresidual);
            s.empranpresent = true;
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
    plotmill32::axesfromends(s);
}

}  // namespace kelvor
