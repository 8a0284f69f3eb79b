#include "analysis/output/graphhandoff.h"

#include "analysis/report/categorystatistics.h"

#include <algorithm>
#include <cmath>

#include "analysis/state/analysis.h"
#include "analysis/core/files.h"
#include "analysis/core/headingtexts.h"
#include "analysis/core/modelkernel.h"
#include "analysis/core/waits.h"
#include "analysis/core/userunits.h"
#include "analysis/data/companions.h"
#include "analysis/output/curvefile.h"
#include "analysis/output/graphdata.h"
#include "analysis/report/categorystatistics.h"
#include "analysis/report/table1.h"
#include "analysis/report/table8scale.h"
#include "common/numbertext.h"
#include "common/tablecells.h"
#include "common/textutil.h"
#include "tools/graphs/handover/sections.h"

namespace kelvor {

namespace {

namespace sections = graphs::sections;

// A section's opening line: its marker and the words after it.
std::string heading(const char* marker, const char* words) { return std::string(marker) + words; }

std::string single(float v) { return trimblanks(numbertext(v)); }
std::string dbl(double v) { return trimblanks(numbertext(v)); }
std::string whole(long long v) { return std::to_string(v); }

void testcurves(const HandoverInput& in, const GraphData& g, std::vector<std::string>& out) {
    const double low = g.xaxislow, high = g.xaxishigh;
    const double points = std::nearbyint(1 + 100 * (high - low));
    const long long p = points >= 1 && std::isfinite(points) ? static_cast<long long>(points) : 1;
    const double step = (high - low) / static_cast<double>(p);
    // Graph data is in |Uscale| units from the logit origin.
    const double scale = std::fabs(userscale(in.uscale));
    out.push_back(whole(p + 1));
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
        out.push_back(single(static_cast<float>(x)));
        out.push_back(dbl(e));
        out.push_back(dbl(info));
    }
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
    const std::string label = static_cast<std::size_t>(code) < labels.size() ? labels[static_cast<std::size_t>(code)] : "";
    return trimblanks(std::to_string(code) + " " + label);
}

std::string modeltypeline(const HandoverItem& item) {
    // A rating scale's line stays the bare type that every reader knows.
    if (item.modeltype != 1 && item.modeltype != 2) return "0";
    return whole(item.modeltype) + "," + single(item.discrimination);
}

std::vector<std::string> handoverlines(const HandoverInput& in, const GraphData& g) {
    std::vector<std::string> out;
    const std::string n = whole(static_cast<long long>(in.items.size()));
    const std::string low = g.xaxiswidened ? dbl(g.xaxislow) : single(static_cast<float>(g.xaxislow));
    out = {single(in.umean), single(in.uscale), single(in.hardware), in.elements ? "Y" : "N",
           low, whole(g.xaxishigh), low, whole(g.xaxishigh)};
    out.push_back(heading(sections::kModels, " active items/groups and models"));
    out.push_back(n);
    for (const HandoverItem& item : in.items) out.push_back(modeltypeline(item));
    out.push_back(heading(sections::kDifficulties, " item difficulties"));
    out.push_back(n);
    for (const HandoverItem& item : in.items) out.push_back(in.elements ? single(item.measure) : "0");
    out.push_back(sections::kTopCategories);
    out.push_back(n);
    for (const HandoverItem& item : in.items) out.push_back(whole(item.top));
    out.push_back(heading(sections::kThresholds, " catlogits!"));
    out.push_back(n);
    out.push_back(whole(in.maxcategory));
    for (const HandoverItem& item : in.items)
        for (std::int16_t c = 1; c <= item.top; ++c) out.push_back(single(cell(item.thresholds, c)));
    out.push_back(heading(sections::kAnchors, " catanchor"));
    out.push_back(n);
    out.push_back(whole(in.maxcategory));
    for (const HandoverItem& item : in.items)
        for (std::int16_t c = 1; c <= item.top; ++c) out.push_back(whole(cell(item.anchors, c, std::int16_t{1})));
    out.push_back(heading(sections::kCategoryOrder, "  catorder"));
    out.push_back(n);
    for (const HandoverItem& item : in.items) out.push_back(whole(item.stepoffset));
    out.push_back(heading(sections::kDescriptions, " group/item descriptions"));
    out.push_back(n);
    for (const HandoverItem& item : in.items) out.push_back(trimblanks(item.description));
    out.push_back(heading(sections::kTestCurves, " score file"));
    if (in.elements) testcurves(in, g, out);
    else out.push_back("0");
    out.push_back(heading(sections::kCategoryLabels, " category labels"));
    for (const HandoverItem& item : in.items)
        for (std::int16_t c = 0; c <= item.top; ++c) out.push_back(trimblanks(cell(item.labels, c, std::string())));
    out.push_back(heading(sections::kEmpiricalIcc, " empirical ICC"));
    out.push_back(whole(g.maxitembins()));
    for (std::size_t i = 1; i <= in.items.size(); ++i) {
        if (i < g.items.size()) {
            for (const EmpiricalBin& b : g.items[i]) {
                if (!(b.count > 0)) continue;
                out.push_back(single(b.x));
                out.push_back(single(b.observed));
                out.push_back(single(b.count));
                out.push_back(commaline(b.zsquared, b.variance, b.sqresidual));
            }
        }
        out.push_back(sections::kListEnd);
    }
    out.push_back(heading(sections::kEmpiricalEnd, " null entry"));
    out.push_back(heading(sections::kCategoryCounts, "  category frequencies"));
    out.push_back(whole(g.maxcellbins()));
    out.push_back(whole(g.categorycells));
    out.push_back(whole(g.categorycells));
    for (std::int32_t r = 0; r < g.categorycells; ++r) {
        if (static_cast<std::size_t>(r) < g.catfreq.size()) {
            for (const CategoryBin& b : g.catfreq[static_cast<std::size_t>(r)]) {
                if (!(b.count > 0)) continue;
                out.push_back(single(b.x));
                out.push_back(single(b.count));
            }
        }
        out.push_back(sections::kListEnd);
    }
    out.push_back(heading(sections::kOptionCounts, " option-category frequencies"));
    out.push_back("0");
    out.push_back(heading(sections::kTestRandomness, "  end of OPTION frequencies"));
    std::vector<const EmpiricalBin*> tested;
    for (const EmpiricalBin& b : g.test)
        if (b.count > 0) tested.push_back(&b);
    out.push_back(whole(static_cast<long long>(tested.size())));
    for (const EmpiricalBin* b : tested) {
        out.push_back(single(b->x));
        out.push_back(single(b->count));
        out.push_back(commaline(b->zsquared, b->variance, b->sqresidual));
    }
    out.push_back(heading(sections::kRandomnessEnd, "   END OF TEST RANDOMNESS"));
    out.push_back(heading(sections::kDifClasses, " END OF BYITEM"));
    out.push_back("0");
    out.push_back(heading(sections::kDifBins, " END OF PDIF CODE LIST"));
    out.push_back(heading(sections::kUniformDif, " END OF PDIF VALUE LIST"));
    return out;
}

namespace {

HandoverItem scaleitem(Analysis& a, std::int32_t s) {
    const ModelArrays& r = a.arrays;
    HandoverItem item;
    const Table8Scale t = table8scale(r, s);
    item.top = std::max<std::int16_t>(cell(r.scaletop, s), 0);
    item.stepoffset = cell(r.scaleoffset, s);
    item.thresholds.assign(static_cast<std::size_t>(item.top) + 1, 0.0f);
    item.anchors.assign(static_cast<std::size_t>(item.top) + 1, 1);
    const std::vector<float> none;
    const std::vector<std::int16_t> nostatus;
    const auto& params = s >= 0 && static_cast<std::size_t>(s) < r.scaleparam.size() ? r.scaleparam[static_cast<std::size_t>(s)] : none;
    const auto& status = s >= 0 && static_cast<std::size_t>(s) < r.catstatus.size() ? r.catstatus[static_cast<std::size_t>(s)] : nostatus;
    for (std::int16_t c = 1; c <= item.top; ++c) {
        item.thresholds[static_cast<std::size_t>(c)] = cell(params, c);
        const std::int16_t st = cell(status, c);
        item.anchors[static_cast<std::size_t>(c)] = st == -3 ? 0 : st == -1 ? 2 : 1;
    }
    if (t.kind == 1 || t.kind == 2) {
        // The count models draw from their discrimination, kept as category 0's value.
        item.modeltype = t.kind;
        item.discrimination = params.empty() ? 1.0f : params[0];
    }
    const std::vector<std::string> nolabels;
    const auto& labels = s >= 0 && static_cast<std::size_t>(s) < r.catlabels.size() ? r.catlabels[static_cast<std::size_t>(s)] : nolabels;
    for (std::int16_t c = 0; c <= item.top; ++c) item.labels.push_back(categorylabelline(categorycode(r, t, c), labels));
    return item;
}

}  // namespace

HandoverInput handoverinput(Analysis& a, std::int32_t graphfacet) {
    ModelArrays& r = a.arrays;
    HandoverInput in;
    in.umean = a.settings.umean;
    in.uscale = a.settings.uscale;
    in.hardware = a.settings.hardware;
    in.elements = graphfacet >= 1;
    in.maxcategory = r.maxcategory;
    std::vector<std::int32_t> scales;
    if (graphfacet <= 0) {
        for (std::int32_t p = 1; p <= a.models.scaleinuse; ++p) {
            const std::int32_t s = cell(r.scaleorderlist, p, std::int32_t{-1});
            HandoverItem item = scaleitem(a, s);
            item.description = modeltext(a, s);
            in.items.push_back(std::move(item));
            scales.push_back(s);
        }
    } else if (graphfacet <= r.nfacets) {
        const bool turned = cell(r.positive, graphfacet) != 0;
        for (std::int32_t e = cell(r.facetlow, graphfacet); e >= 1 && e <= cell(r.facethigh, graphfacet); ++e) {
            const std::int16_t s = cell(a.fit.elemscale, e, std::int16_t{-1});
            if (s < 0) continue;
            HandoverItem item = scaleitem(a, s);
            const float m = cell(r.elemmeasure, e);
            item.measure = turned ? -m : m;
            item.description = std::to_string(elementnumber(r, e)) + ". " + cell(r.elemlabel, e, std::string());
            in.items.push_back(std::move(item));
            scales.push_back(s);
        }
    }
    const float hardware = a.settings.hardware;
    in.expectinfo = [&a, scales, hardware](std::size_t i, double logits) -> std::pair<double, double> {
        const ModelArrays& m = a.arrays;
        const Table8Scale t = table8scale(m, scales[i]);
        if (t.top <= 0) return {0.0, 0.0};
        std::vector<float> catprob(std::max<std::size_t>(306, static_cast<std::size_t>(t.top) * 2 + 2), 0.0f);
        const double e = catprobs(scalerow(m, t.scale), t.kind, t.top, static_cast<float>(logits), hardware, catprob);
        if (t.top <= 1) return {e, e - e * e};
        double sum = 0;
        for (std::int16_t c = t.top; c >= 1; --c) sum += static_cast<double>(c) * c * catprob[static_cast<std::size_t>(c)];
        return {e, sum - e * e};
    };
    return in;
}

void startgraphprogram(Analysis& a, const std::string& file, int program) {
    if (stopping(a)) return;
    const std::string path = findcompanion(a, program == 1 ? "plotmill64" : "plotmill32");
    if (path.empty()) return;
    runprogram(a, path, {"1", file}, true);
}

void tablerange(Analysis& a, GraphData& g) {
    chartrange(a.settings, a.arrays, a.models, a.report);
    // Graph data runs with the logits (in units of |Uscale|); the Table 8
    // range runs with the user scale, which a negative Uscale turns. Both
    // ends hold 0, so turning them keeps the low one first.
    const bool reversed = userdirection(a.settings) < 0;
    g.graphrangelow = reversed ? -a.report.curvehigh : a.report.curvelow;
    g.graphrangehigh = reversed ? -a.report.curvelow : a.report.curvehigh;
}

std::string graphhandoff(Analysis& a, GraphData& g, std::int32_t graphfacet, int program) {
    tablerange(a, g);
    xaxisrange(g, a.settings.uscale);
    std::string file;
    tempfilename(a, "Graph", ".txt", file);
    if (file.empty()) return {};
    const HandoverInput in = handoverinput(a, graphfacet);
    if (!replacefile(a, file, handoverlines(in, g))) return {};
    if (stopping(a)) return {};
    startgraphprogram(a, file, program);
    return file;
}

}  // namespace kelvor
