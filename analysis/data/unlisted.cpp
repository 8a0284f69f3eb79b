#include "analysis/data/unlisted.h"

#include <algorithm>

#include "analysis/state/analysis.h"
#include "analysis/core/screenwriters.h"
#include "common/numbertext.h"
#include "common/textutil.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

const std::string& fieldat(const Analysis& a, std::size_t p) {
    static const std::string none;
    return p < a.spec.fields.size() ? a.spec.fields[p] : none;
}

}  // namespace

std::string labelsoption(const LabelsState& labels) {
    return labels.labelsflag.empty() ? std::string(" ") : labels.labelsflag.substr(0, 1);
}

void labelcheck(Analysis& a, std::int16_t k, std::int32_t elem, const std::string& label) {
    const ModelArrays& m = a.arrays;
    std::string r = elem >= 0 ? numbertext(elem) : std::string();
    if (!label.empty() && label != trimblanks(r)) r += " label: " + label;
    std::string s;
    for (std::size_t p = 1; p <= static_cast<std::size_t>(std::max<std::int16_t>(m.datafacets, 0)); ++p) {
        const std::string& f = fieldat(a, p);
        s += (f.empty() ? numbertext(a.settings.keepzero) : f) + ", ";
    }
    s += fieldat(a, static_cast<std::size_t>(std::max<std::int16_t>(m.datafacets, 0)) + 1);
    const std::int32_t facet =
        k >= 0 && static_cast<std::size_t>(k) < m.activefacet.size() ? m.activefacet[static_cast<std::size_t>(k)] : 0;
    const bool nolist = labelsoption(a.labels) == "N";
    a.report.outputline = "Check (1)? Element not specified in Labels=: facet:" + numbertext(facet) +
                          " element:" + r + " in line" + numbertext(a.spec.linecount) +
                          (nolist ? " - Specify Labels=Build to list in Table 2. Delements = "
                                  : " - see Table 2. Delements = ") +
                          a.settings.delements;
    // One warning of several lines, each a line of its own.
    warnline(a, "");
    warnline(a, "In data: " + a.spec.specline);
    if (a.spec.specline != s) warnline(a, "Processed: " + s);
    warnline(a, a.report.outputline);
    a.data.checkonce = 0;
}

void addunlisted(Analysis& a, std::int16_t k, std::int16_t facet, std::int32_t elem,
                 const std::string& label) {
    if (a.data.checkonce != 0) labelcheck(a, k, elem, label);
    if (labelsoption(a.labels) == "N") return;
    a.data.unlistedlist.insert(UnlistedElement{facet, elem, label});
}

std::vector<UnlistedElement> unlistedsort(const DataState& d) {
    std::vector<UnlistedElement> list(d.unlistedlist.begin(), d.unlistedlist.end());
    std::stable_sort(list.begin(), list.end(), [](const UnlistedElement& x, const UnlistedElement& y) {
        if (x.facet != y.facet) return x.facet < y.facet;
        if (x.label != y.label) return x.label < y.label;
        return x.element < y.element;
    });
    return list;
}

}  // namespace kelvor
