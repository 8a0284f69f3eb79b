#include "analysis/output/graphhandoff.h"

#include <algorithm>
#include <cmath>

#include "analysis/core/headingtexts.h"
#include "analysis/core/modelkernel.h"
#include "analysis/core/userunits.h"
#include "analysis/output/curvefile.h"
#include "analysis/output/graphdata.h"
#include "analysis/report/categorystatistics.h"
#include "analysis/report/table1.h"
#include "analysis/report/table8scale.h"
#include "analysis/state/fitstate.h"
#include "analysis/state/modeltablesstate.h"
#include "analysis/state/reportstate.h"
#include "common/numbertext.h"
#include "common/tablecells.h"
#include "common/textutil.h"
#include "tools/graphs/handover/handover.h"
#include "tools/graphs/handover/sections.h"

namespace kelvor {

namespace {

namespace sections = graphs::sections;

// A section's opening line: its marker and the words after it.
std::string heading(const char* marker, const char* words) { return std::string(marker) + words; }

std::string single(float v) { return trimblanks(numbertext(v)); }
// A value the model holds in double precision that the file has as a float.
std::string single(double v) { return single(static_cast<float>(v)); }
std::string dbl(double v) { return trimblanks(numbertext(v)); }
std::string whole(long long v) { return std::to_string(v); }

// The test curves of a facet entry: P + 1 points across the x axis, each with
// the elements' summed expected score and information.
void testcurves(const HandoverInput& in, const GraphData& g, graphs::Handover& h) {
    const double low = g.xaxislow, high = g.xaxishigh;
    const double points = std::nearbyint(1 + 100 * (high - low));
    const long long p = points >= 1 && std::isfinite(points) ? static_cast<long long>(points) : 1;
    const double step = (high - low) / static_cast<double>(p);
    // Graph data is in |Uscale| units from the logit origin.
    const double scale = std::fabs(userscale(in.uscale));
    h.testpointcount = p + 1;
    h.testpoints.resize(p + 1, 3);
    for (long long i = 0; i <= p; ++i) {
        const double x = low + static_cast<double>(i) * step;
        double e = 0, info = 0;
        if (in.expectinfo) {
            for (std::size_t item = 0; item < in.items.size(); ++item) {
                // Each element's curve sits at its own measure on the shared axis.
                const auto [expected, information] = in.expectinfo(item, x / scale - in.items[item].measure);
                e += expected;
                info += information;
            }
        }
        h.testpoints.set(i + 1, 1, static_cast<float>(x));
        h.testpoints.set(i + 1, 2, e);
        h.testpoints.set(i + 1, 3, info);
    }
}

// The empirical sections: each item's bins, the category cells' bins and the
// test randomness bins, those with a count only.
void empirical(std::size_t items, const GraphData& g, graphs::Handover& h) {
    h.iccbincount = g.maxitembins();
    h.iccbins.assign(items + 1, {});
    for (std::size_t i = 1; i <= items && i < g.items.size(); ++i)
        for (const EmpiricalBin& b : g.items[i])
            if (b.count > 0) h.iccbins[i].push_back({b.x, b.observed, b.count, b.zsquared, b.variance, b.sqresidual});
    h.binsread = true;

    h.categoryrowcount = g.categorycells;
    h.categorymeasures.resize(g.categorycells, g.maxcellbins());
    h.categorycounts.resize(g.categorycells, g.maxcellbins());
    for (std::int32_t r = 0; r < g.categorycells && static_cast<std::size_t>(r) < g.catfreq.size(); ++r) {
        std::int64_t k = 0;
        for (const CategoryBin& b : g.catfreq[static_cast<std::size_t>(r)]) {
            if (!(b.count > 0)) continue;
            ++k;
            h.categorymeasures.set(r + 1, k, b.x);
            h.categorycounts.set(r + 1, k, b.count);
        }
    }
    h.optionpaircount = 0;

    std::vector<const EmpiricalBin*> tested;
    for (const EmpiricalBin& b : g.test)
        if (b.count > 0) tested.push_back(&b);
    const std::int64_t k = static_cast<std::int64_t>(tested.size());
    h.randomnesscount = k;
    h.randomnessread = k;
    for (graphs::List<double>* t :
         {&h.randomnessx, &h.randomnesscounts, &h.randomnessfirst, &h.randomnesssecond, &h.randomnessthird})
        t->resize(k);
    for (std::int64_t b = 1; b <= k; ++b) {
        const EmpiricalBin& bin = *tested[static_cast<std::size_t>(b - 1)];
        h.randomnessx.set(b, bin.x);
        h.randomnesscounts.set(b, bin.count);
        h.randomnessfirst.set(b, bin.zsquared);
        h.randomnesssecond.set(b, bin.variance);
        h.randomnessthird.set(b, bin.sqresidual);
    }
    h.difclasscount = 0;
}

}  // namespace

std::string commaline(float first, float second, float third) {
    return trimblanks(numbertext(first) + "," + numbertext(second) + "," + numbertext(third));
}

std::string categorylabelline(const std::vector<std::int16_t>& catmap, const std::vector<std::string>& labels,
                              std::int16_t maxcategory, std::int16_t category) {
    return categorylabelline(lastcode(catmap, maxcategory, category), labels);
}

std::string categorylabelline(std::int32_t code, const std::vector<std::string>& labels) {
    if (code < 0) return {};
    const std::string label =
        static_cast<std::size_t>(code) < labels.size() ? labels[static_cast<std::size_t>(code)] : "";
    return trimblanks(std::to_string(code) + " " + label);
}

std::string modeltypeline(const HandoverItem& item) {
    // A rating scale's line stays the bare type that every reader knows.
    if (item.modeltype != 1 && item.modeltype != 2) return "0";
    return whole(item.modeltype) + "," + single(item.discrimination);
}

void handoveritems(const HandoverInput& in, graphs::Handover& h) {
    const std::int64_t n = static_cast<std::int64_t>(in.items.size());
    const std::int64_t m = in.maxcategory;
    h.usermean = in.umean;
    h.userscale = in.uscale;
    h.largestexponent = in.hardware;
    h.byitem = in.elements ? "Y" : "N";
    h.modeltypes.resize(n);
    h.difficulties.resize(n);
    h.tops.resize(n);
    h.bottoms.resize(n);
    h.descriptions.resize(n);
    h.largestcategory = m;
    h.thresholds.resize(n, m);
    h.anchors.resize(n, m);
    h.labels.resize(n, m);
    for (std::int64_t i = 1; i <= n; ++i) {
        const HandoverItem& item = in.items[static_cast<std::size_t>(i - 1)];
        if (item.modeltype == 1 || item.modeltype == 2) {
            h.modeltypes.set(i, item.modeltype);
            // The count models' discrimination is category 0's value.
            h.thresholds.set(i, 0, item.discrimination);
        }
        h.difficulties.set(i, in.elements ? item.measure : 0.0f);
        h.tops.set(i, item.top);
        for (std::int16_t c = 1; c <= item.top; ++c) {
            h.thresholds.set(i, c, cell(item.thresholds, c));
            h.anchors.set(i, c, cell(item.anchors, c, std::int16_t{1}));
        }
        h.bottoms.set(i, item.stepoffset);
        h.descriptions.set(i, trimblanks(item.description));
        for (std::int16_t c = 0; c <= item.top; ++c)
            h.labels.set(i, c, trimblanks(cell(item.labels, c, std::string())));
    }
    h.reached = graphs::Reached::descriptions;
}

graphs::Handover handovermodel(const HandoverInput& in, const GraphData& g) {
    graphs::Handover h;
    handoveritems(in, h);
    const double low = g.xaxiswidened ? g.xaxislow : static_cast<float>(g.xaxislow);
    h.relativelow = h.absolutelow = low;
    h.relativehigh = h.absolutehigh = g.xaxishigh;
    if (in.elements)
        testcurves(in, g, h);
    else
        h.testpointcount = 0;
    empirical(in.items.size(), g, h);
    h.reached = graphs::Reached::uniformdif;
    h.tail = true;
    return h;
}

std::vector<std::string> handoverlines(const graphs::Handover& h, bool widenedlow) {
    const std::int64_t n = h.modeltypes.bound();
    const std::string count = whole(n);
    auto low = [widenedlow](double v) { return widenedlow ? dbl(v) : single(v); };
    std::vector<std::string> out = {single(h.usermean),        single(h.userscale),
                                    single(h.largestexponent), h.byitem,
                                    low(h.relativelow),        whole(static_cast<long long>(h.relativehigh)),
                                    low(h.absolutelow),        whole(static_cast<long long>(h.absolutehigh))};
    out.push_back(heading(sections::kModels, " active items/groups and models"));
    out.push_back(count);
    for (std::int64_t i = 1; i <= n; ++i) {
        // A rating scale's line stays the bare type that every reader knows.
        const std::int64_t type = h.modeltypes[i];
        out.push_back(type == 1 || type == 2 ? whole(type) + "," + single(h.thresholds(i, 0)) : "0");
    }
    out.push_back(heading(sections::kDifficulties, " item difficulties"));
    out.push_back(count);
    for (std::int64_t i = 1; i <= n; ++i) out.push_back(h.byitem == "Y" ? single(h.difficulties[i]) : "0");
    out.push_back(sections::kTopCategories);
    out.push_back(count);
    for (std::int64_t i = 1; i <= n; ++i) out.push_back(whole(h.tops[i]));
    const std::string largest = whole(h.largestcategory.value_or(0));
    out.push_back(heading(sections::kThresholds, " catlogits!"));
    out.push_back(count);
    out.push_back(largest);
    for (std::int64_t i = 1; i <= n; ++i)
        for (std::int64_t c = 1; c <= h.tops[i]; ++c) out.push_back(single(h.thresholds(i, c)));
    out.push_back(heading(sections::kAnchors, " catanchor"));
    out.push_back(count);
    out.push_back(largest);
    for (std::int64_t i = 1; i <= n; ++i)
        for (std::int64_t c = 1; c <= h.tops[i]; ++c) out.push_back(whole(h.anchors(i, c)));
    out.push_back(heading(sections::kCategoryOrder, "  catorder"));
    out.push_back(count);
    for (std::int64_t i = 1; i <= n; ++i) out.push_back(whole(h.bottoms[i]));
    out.push_back(heading(sections::kDescriptions, " group/item descriptions"));
    out.push_back(count);
    for (std::int64_t i = 1; i <= n; ++i) out.push_back(h.descriptions[i]);
    out.push_back(heading(sections::kTestCurves, " score file"));
    const std::int64_t points = h.testpointcount.value_or(0);
    out.push_back(whole(points));
    for (std::int64_t p = 1; p <= points; ++p) {
        out.push_back(single(h.testpoints(p, 1)));
        out.push_back(dbl(h.testpoints(p, 2)));
        out.push_back(dbl(h.testpoints(p, 3)));
    }
    out.push_back(heading(sections::kCategoryLabels, " category labels"));
    for (std::int64_t i = 1; i <= n; ++i)
        for (std::int64_t c = 0; c <= h.tops[i]; ++c) out.push_back(h.labels(i, c));
    out.push_back(heading(sections::kEmpiricalIcc, " empirical ICC"));
    out.push_back(whole(h.iccbincount.value_or(0)));
    for (std::size_t i = 1; i <= static_cast<std::size_t>(std::max<std::int64_t>(n, 0)); ++i) {
        if (i < h.iccbins.size()) {
            for (const graphs::IccBin& b : h.iccbins[i]) {
                out.push_back(single(b.x));
                out.push_back(single(b.observed));
                out.push_back(single(b.count));
                out.push_back(
                    commaline(static_cast<float>(b.first), static_cast<float>(b.second), static_cast<float>(b.third)));
            }
        }
        out.push_back(sections::kListEnd);
    }
    out.push_back(heading(sections::kEmpiricalEnd, " null entry"));
    out.push_back(heading(sections::kCategoryCounts, "  category frequencies"));
    const std::int64_t cells = h.categoryrowcount.value_or(0);
    out.push_back(whole(h.categorymeasures.columns()));
    out.push_back(whole(cells));
    out.push_back(whole(cells));
    for (std::int64_t r = 1; r <= cells; ++r) {
        // Only bins with a count are held, so the first without one ends the row.
        for (std::int64_t k = 1; h.categorycounts(r, k) > 0; ++k) {
            out.push_back(single(h.categorymeasures(r, k)));
            out.push_back(single(h.categorycounts(r, k)));
        }
        out.push_back(sections::kListEnd);
    }
    out.push_back(heading(sections::kOptionCounts, " option-category frequencies"));
    out.push_back("0");
    out.push_back(heading(sections::kTestRandomness, "  end of OPTION frequencies"));
    out.push_back(whole(h.randomnesscount.value_or(0)));
    for (std::int64_t b = 1; b <= h.randomnessread; ++b) {
        out.push_back(single(h.randomnessx[b]));
        out.push_back(single(h.randomnesscounts[b]));
        out.push_back(commaline(static_cast<float>(h.randomnessfirst[b]), static_cast<float>(h.randomnesssecond[b]),
                                static_cast<float>(h.randomnessthird[b])));
    }
    out.push_back(heading(sections::kRandomnessEnd, "   END OF TEST RANDOMNESS"));
    out.push_back(heading(sections::kDifClasses, " END OF BYITEM"));
    out.push_back("0");
    out.push_back(heading(sections::kDifBins, " END OF PDIF CODE LIST"));
    out.push_back(heading(sections::kUniformDif, " END OF PDIF VALUE LIST"));
    return out;
}

std::vector<std::string> handoverlines(const HandoverInput& in, const GraphData& g) {
    return handoverlines(handovermodel(in, g), g.xaxiswidened);
}

namespace {

HandoverItem scaleitem(const ModelArrays& r, std::int32_t s) {
    HandoverItem item;
    const Table8Scale t = table8scale(r, s);
    item.top = std::max<std::int16_t>(cell(r.scaletop, s), 0);
    item.stepoffset = cell(r.scaleoffset, s);
    item.thresholds.assign(static_cast<std::size_t>(item.top) + 1, 0.0f);
    item.anchors.assign(static_cast<std::size_t>(item.top) + 1, 1);
    const std::vector<float> none;
    const std::vector<std::int16_t> nostatus;
    const auto& params =
        s >= 0 && static_cast<std::size_t>(s) < r.scaleparam.size() ? r.scaleparam[static_cast<std::size_t>(s)] : none;
    const auto& status = s >= 0 && static_cast<std::size_t>(s) < r.catstatus.size()
                             ? r.catstatus[static_cast<std::size_t>(s)]
                             : nostatus;
    for (std::int16_t c = 1; c <= item.top; ++c) {
        item.thresholds[static_cast<std::size_t>(c)] = cell(params, c);
        const std::int16_t st = cell(status, c);
        item.anchors[static_cast<std::size_t>(c)] = st == -3 ? 0 : st == -1 ? 2 : 1;
    }
    if (t.kind == ScaleKind::binomialtrials || t.kind == ScaleKind::poissoncounts) {
        // The count models draw from their discrimination, kept as category 0's value.
        item.modeltype = static_cast<std::int16_t>(t.kind);  // the file's number
        item.discrimination = params.empty() ? 1.0f : params[0];
    }
    const std::vector<std::string> nolabels;
    const auto& labels = s >= 0 && static_cast<std::size_t>(s) < r.catlabels.size()
                             ? r.catlabels[static_cast<std::size_t>(s)]
                             : nolabels;
    for (std::int16_t c = 0; c <= item.top; ++c)
        item.labels.push_back(categorylabelline(categorycode(r, t, c), labels));
    return item;
}

}  // namespace

HandoverInput handoverinput(const Settings& settings, const ModelArrays& r, const ModelTables& models,
                            const FitState& fit, std::int32_t graphfacet) {
    HandoverInput in;
    in.umean = settings.umean;
    in.uscale = settings.uscale;
    in.hardware = settings.hardware;
    in.elements = graphfacet >= 1;
    in.maxcategory = r.maxcategory;
    std::vector<std::int32_t> scales;
    if (graphfacet <= 0) {
        for (std::int32_t p = 1; p <= models.scaleinuse; ++p) {
            const std::int32_t s = cell(r.scaleorderlist, p, std::int32_t{-1});
            HandoverItem item = scaleitem(r, s);
            item.description = modeltext(r, s);
            in.items.push_back(std::move(item));
            scales.push_back(s);
        }
    } else if (graphfacet <= r.nfacets) {
        const bool turned = cell(r.positive, graphfacet) != 0;
        for (std::int32_t e = cell(r.facetlow, graphfacet); e >= 1 && e <= cell(r.facethigh, graphfacet); ++e) {
            const std::int16_t s = cell(fit.elemscale, e, std::int16_t{-1});
            if (s < 0) continue;
            HandoverItem item = scaleitem(r, s);
            const float m = cell(r.elemmeasure, e);
            item.measure = turned ? -m : m;
            item.description = std::to_string(elementnumber(r, e)) + ". " + cell(r.elemlabel, e, std::string());
            in.items.push_back(std::move(item));
            scales.push_back(s);
        }
    }
    const float hardware = settings.hardware;
    in.expectinfo = [&m = r, scales, hardware](std::size_t i, double logits) -> std::pair<double, double> {
        const Table8Scale t = table8scale(m, scales[i]);
        if (t.top <= 0) return {0.0, 0.0};
        std::vector<float> catprob(std::max<std::size_t>(306, static_cast<std::size_t>(t.top) * 2 + 2), 0.0f);
        const double e = catprobs(scalerow(m, t.scale), t.kind, t.top, static_cast<float>(logits), hardware, catprob);
        if (t.top <= 1) return {e, e - e * e};
        double sum = 0;
        for (std::int16_t c = t.top; c >= 1; --c)
            sum += static_cast<double>(c) * c * catprob[static_cast<std::size_t>(c)];
        return {e, sum - e * e};
    };
    return in;
}

void tablerange(const Settings& s, const ModelArrays& m, const ModelTables& models, ReportState& report, GraphData& g) {
    chartrange(s, m, models, report);
    // Graph data runs with the logits (in units of |Uscale|); the Table 8
    // range runs with the user scale, which a negative Uscale turns. Both
    // ends hold 0, so turning them keeps the low one first.
    const bool reversed = userdirection(s) < 0;
    g.graphrangelow = reversed ? -report.curvehigh : report.curvelow;
    g.graphrangehigh = reversed ? -report.curvelow : report.curvehigh;
}

}  // namespace kelvor
