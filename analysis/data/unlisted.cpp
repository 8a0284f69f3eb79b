/*
 * Collects elements that the data use but the label list lacks, and words the warning about them.
 * addunlisted is the entry point: while data.checkonce is nonzero it first calls labelcheck, which
 * sends the warning through the pass control and clears that flag, so later elements are stored
 * silently. The stored elements stay in data.unlistedlist until unlistedsort copies them out in
 * table order.
 */
#include "analysis/data/unlisted.h"

#include <algorithm>

#include "analysis/data/obspass.h"
#include "analysis/state/arrays.h"
#include "analysis/state/settings.h"
#include "analysis/state/specstate.h"
#include "common/numbertext.h"
#include "common/textutil.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

// Returns a reference, so the empty fallback must be static to outlive the call.
const std::string& fieldat(const SpecState& spec, std::size_t p) {
    static const std::string none;
    return p < spec.fields.size() ? spec.fields[p] : none;
}

}  // namespace

void labelcheck(const UnlistedCheck& c, std::int16_t k, std::int32_t elem, const std::string& label) {
    const ModelArrays& m = c.arrays;
    std::string r = elem >= 0 ? numbertext(elem) : std::string();
    // The label is added only when it says more than the number: element 5 labelled "5" gives "5",
    // labelled "Ann" it gives "5 label: Ann".
    if (!label.empty() && label != trimblanks(r)) r += " label: " + label;
    std::string s;
    for (std::size_t p = 1; p <= static_cast<std::size_t>(std::max<std::int16_t>(m.datafacets, 0)); ++p) {
        const std::string& f = fieldat(c.spec, p);
        // An empty facet field appears as the keepzero number, so the processed line can differ
        // from the line as read.
        s += (f.empty() ? numbertext(c.settings.keepzero) : f) + ", ";
    }
    s += fieldat(c.spec, static_cast<std::size_t>(std::max<std::int16_t>(m.datafacets, 0)) + 1);
    const std::int32_t facet =
        k >= 0 && static_cast<std::size_t>(k) < m.activefacet.size() ? m.activefacet[static_cast<std::size_t>(k)] : 0;
    const bool nolist = labelsnobuild(c.labels);
    c.outputline =
        "Check (1)? Element not specified in Labels=: facet:" + numbertext(facet) + " element:" + r + " in line" +
        numbertext(c.spec.linecount) +
        (nolist ? " - Specify Labels=Build to list in Table 2. Delements = " : " - see Table 2. Delements = ") +
        c.settings.delements;
    // One warning of several lines, each a line of its own.
    c.control.warn("");
    c.control.warn("In data: " + c.spec.specline);
    if (c.spec.specline != s) c.control.warn("Processed: " + s);
    c.control.warn(c.outputline);
    c.data.checkonce = 0;
}

void addunlisted(const UnlistedCheck& c, std::int16_t k, std::int16_t facet, std::int32_t elem,
                 const std::string& label) {
    // The warning comes before the list test, so it is given even when the element will not be
    // listed.
    if (c.data.checkonce != 0) labelcheck(c, k, elem, label);
    if (labelsnobuild(c.labels)) return;
    c.data.unlistedlist.insert(UnlistedElement{facet, elem, label});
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
