/*
 * Builds the text that names a model instance from its statement's terms, the scale term and the
 * labels of the elements named. The loop runs from the last position to the first and puts each
 * term and note in front of what it has, so both come out in position order. Table lookups go
 * through one bounds check, and an index outside a table gives an empty text or 0 instead of a
 * read past the end.
 */
#include "analysis/spec/modelcodes.h"

#include <cmath>

#include "analysis/core/headingtexts.h"
#include "analysis/state/arrays.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

// The index is signed and 64-bit so that a negative one is caught before the cast to an unsigned
// size.
template <typename T>
const T* at(const std::vector<T>& v, std::int64_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? &v[static_cast<std::size_t>(i)] : nullptr;
}

std::string field(const ModelArrays& r, std::int32_t f, std::int32_t statement) {
    const auto* column = at(r.modelfields, f);
    if (column == nullptr) return {};
    const std::string* text = at(*column, statement);
    return text == nullptr ? std::string() : *text;
}

// The element index of instance `model` at active position p (its row of the
// instance terms); 0 when the table holds none.
std::int32_t instanceelement(const ModelArrays& r, std::int32_t model, std::int32_t p) {
    // Each instance has a row of `activepositions` terms, and p counts from 1: with 3 positions,
    // instance 2 at position 1 is entry 7. The product is widened first so that it cannot overflow
    // 32 bits.
    const std::int32_t* e = at(r.instanceterms, static_cast<std::int64_t>(model) * r.activepositions + p);
    return e == nullptr ? 0 : *e;
}

std::string label(const ModelArrays& r, std::int32_t index) {
    const std::string* l = at(r.elemlabel, index);
    return l == nullptr ? std::string() : *l;
}

std::string facetname(const ModelArrays& r, std::int32_t facet) {
    const std::string* l = at(r.facetlabel, facet);
    return l == nullptr ? std::string() : *l;
}

// The element of facet f whose number is `number`; 0 when there is none.
std::int32_t findelement(const ModelArrays& r, std::int32_t f, double number) {
    const std::int32_t* low = at(r.facetlow, f);
    const std::int32_t* high = at(r.facethigh, f);
    if (low == nullptr || high == nullptr) return 0;
    for (std::int32_t e = *low; e <= *high; ++e) {
        const std::int32_t* n = at(r.elemnumber, e);
        if (n == nullptr) break;
        // The comparison is between doubles, so a term such as 2.5 matches no element instead of
        // being cut to 2.
        if (static_cast<double>(*n) == number) return e;
    }
    return 0;
}

std::string withouttrailingblanks(std::string text) {
    const std::size_t e = text.find_last_not_of(' ');
    text.erase(e == std::string::npos ? 0 : e + 1);
    return text;
}

}  // namespace

void modelcodes(const ModelArrays& r, std::string& text, std::int32_t model) {
    const std::int32_t* statement = at(r.instancemodel, model);
    text.clear();
    if (statement == nullptr) return;
    text = field(r, r.scalefield, *statement);
    std::string note;
    for (std::int32_t p = r.activepositions; p >= 1; --p) {
        std::string s = field(r, p, *statement);
        const std::int16_t* facet = at(r.activefacet, p);
        const std::int32_t f = facet == nullptr ? 0 : *facet;
        if (s.find('#') != std::string::npos) {
            const std::int32_t e = instanceelement(r, model, p);
            if (e >= 1) {
                s = std::to_string(elementnumber(r, e));
                const std::string l = label(r, e);
                if (!l.empty()) note = facetname(r, f) + ": " + l + "  " + note;
            }
        } else {
            const double value = leadingnumber(s);
            // Element 0 is looked up only for the exact text "0", because a term that is no number
            // can read as 0 too.
            if (s == "0" || std::nearbyint(value) > 0) {
                const std::int32_t e = findelement(r, f, value);
                const std::string l = label(r, e);
                if (e >= 1 && !l.empty() && l != s) note = facetname(r, f) + ": " + l + "  " + note;
            }
        }
        text = s + "," + text;
    }
    // Each note ends in two blanks to part it from the next, and the last pair is trimmed here.
    // Terms "1" and "2" with scale term "R5", where only the second element has a label, give
    // "1,2,R5  ; Judge: Ann" for a facet labelled Judge.
    if (!note.empty()) text = withouttrailingblanks(text + "  ; " + note);
}

}  // namespace kelvor
