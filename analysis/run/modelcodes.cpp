/*
 * Builds the readable text of one rating-scale instance from its model statement. The statement's
 * terms are walked by active position, and each is resolved to an element slot where possible.
 * Terms and labels are gathered in two strings, since the labels must follow the scale field,
 * which is added after the loop.
 */
#include "analysis/run/modelcodes.h"

#include "analysis/run/tablecells.h"
#include "analysis/spec/arrays.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

std::string modelfield(const ModelArrays& m, std::int32_t field, std::int32_t model) {
    if (field < 0 || static_cast<std::size_t>(field) >= m.modelfields.size()) return {};
    return cell(m.modelfields[static_cast<std::size_t>(field)], model);
}

bool wholenumber(const std::string& term) {
    // At most nine digits keeps the value within int32_t: 999999999 fits, while ten digits might
    // not.
    if (term.empty() || term.size() > 9) return false;
    for (char c : term)
        if (c < '0' || c > '9') return false;
    return true;
}

// The slot of element `number` of facet f, 0 when the facet has none.
std::int32_t slotofnumber(const ModelArrays& m, std::int16_t f, std::int32_t number) {
    const std::int32_t low = cell(m.facetlow, f), high = cell(m.facethigh, f);
    // A low slot under 1 ends the loop at once, so 0 can keep meaning not found.
    for (std::int32_t e = low; e <= high && e >= 1; ++e)
        if (cell(m.elemnumber, e) == number) return e;
    return 0;
}

std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

}  // namespace

std::string modelcodes(const ModelArrays& m, std::int32_t instance) {
    const std::int32_t model = cell(m.instancemodel, instance);
    std::string text, labels;
    for (std::int32_t p = 1; p <= m.activepositions; ++p) {
        std::string term = modelfield(m, p, model);
        const std::int16_t f = cell(m.activefacet, p);
        std::int32_t slot = 0;
        if (term.find('#') != std::string::npos) {
            // The 64-bit cast keeps the product from overflowing. Without a positive slot the term
            // keeps its "#".
            slot = cell(m.instanceterms, static_cast<std::int64_t>(instance) * m.activepositions + p);
            if (slot > 0) term = trimmed(numbertext(cell(m.elemnumber, slot)));
        } else if (term == "0" || wholenumber(term)) {
            const std::int32_t number = static_cast<std::int32_t>(leadingnumber(term));
            if (number > 0) {
                slot = slotofnumber(m, f, number);
                // A label that only repeats the number would add nothing, so it is not listed.
                if (slot > 0 && cell(m.elemlabel, slot) == term) slot = 0;
            }
        }
        text += term + ",";
        if (slot > 0 && !cell(m.elemlabel, slot).empty())
            labels += cell(m.facetlabel, f) + ": " + cell(m.elemlabel, slot) + "  ";
    }
    text += modelfield(m, m.scalefield, model);
    // Terms "#" and "3" with scale R5, where "#" is element 12 labelled Essay in facet Task and 3
    // has no label, give "12,3,R5  ; Task: Essay" once the end blanks go.
    if (!labels.empty()) text += "  ; " + labels;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace kelvor
