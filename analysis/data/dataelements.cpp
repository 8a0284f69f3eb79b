/*
 * Turns the fields of one data line into an element number and an element index for each entered
 * position. A first pass reads the fields and expands at most one range, a second derives the
 * Dvalues= positions from the elements of their sources, and a third reports what is not listed.
 * The passes share the range fields of the data state and the two position arrays, where a
 * negative index tells the third pass what went wrong. A nonzero `errornumber` means that the line
 * is refused, and the arrays may then be only partly filled.
 */
#include "analysis/data/dataelements.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "analysis/data/delements.h"
#include "analysis/data/obspass.h"
#include "analysis/data/unlisted.h"
#include "analysis/spec/elementindex.h"
#include "analysis/spec/modelterm.h"
#include "analysis/state/arrays.h"
#include "analysis/state/settings.h"
#include "analysis/state/specstate.h"
#include "common/numbertext.h"
#include "common/tablecells.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

// An index outside the array is dropped silently, so callers may pass any position number.
template <typename T>
void put(std::vector<T>& v, std::int64_t i, T value) {
    if (i >= 0 && static_cast<std::size_t>(i) < v.size()) v[static_cast<std::size_t>(i)] = value;
}

std::string withoutblank(long long n) { return std::to_string(n); }

// The code letters of a facet's Delements= code; blanks when it has none.
void codeletters(const ElementParts& parts, std::int16_t facet, char& first, char& second) {
    const std::string& c = facet >= 0 && static_cast<std::size_t>(facet) < parts.arrays.facetdelements.size()
                               ? parts.arrays.facetdelements[static_cast<std::size_t>(facet)]
                               : std::string();
    first = c.size() > 0 ? c[0] : ' ';
    second = c.size() > 1 ? c[1] : ' ';
}

// `emptyfacet` is written only when the lookup reports a facet; otherwise an earlier report stays
// in place.
std::int32_t slotof(const ElementParts& parts, std::int32_t number, std::int16_t facet) {
    std::int16_t empty = -1;
    const std::int32_t slot = elementindex(parts.arrays, parts.settings.keepzero, number, facet, empty);
    if (empty > 0) parts.data.emptyfacet = empty;
    return slot;
}

// The element labelled `text`, the label sort shown on the screen.
void findlabel(const ElementParts& parts, std::int16_t facet, const std::string& text, std::int32_t& elem,
               std::int32_t& index) {
    labellookup(parts.arrays, parts.data, parts.settings.keepzero, facet, text, elem, index, parts.show);
}

void lookuplabel(const ElementParts& parts, std::int16_t facet, const std::string& text, std::int32_t& elem,
                 std::int32_t& index) {
    findlabel(parts, facet, text, elem, index);
    // Any failed lookup becomes the pair -1, -1, which noteunlisted takes as an unlisted element;
    // an index below -1 would refuse the line.
    if (index < 0) {
        elem = -1;
        index = -1;
    }
}

const std::string& fieldof(const ElementParts& parts, std::int64_t p) {
    // Static, so that the reference returned for a position without a field stays valid after the
    // call.
    static const std::string none;
    const std::vector<std::string>& fields = parts.spec.fields;
    return p >= 0 && static_cast<std::size_t>(p) < fields.size() ? fields[static_cast<std::size_t>(p)] : none;
}

// One element field of entered position `k` of `facet`. `count` gets b - a
// made positive for a range (-1 after a second range) and is otherwise left
// as given.
void elementrange(const ElementParts& parts, std::int16_t k, std::int16_t facet, std::string& text, std::int32_t& elem,
                  std::int32_t& index, std::int32_t& count) {
    // An `index` of 0 or more is an element found, -1 one that is not listed, and -2 a text that
    // cannot be an identifier here. The code letters give the order of the attempts: with LN a
    // field "12" is first looked up as a label and is read as number 12 only when no such label
    // exists; with NL the number comes first.
    DataState& d = parts.data;
    char first, second;
    codeletters(parts, facet, first, second);
    if (first == 'L') {
        findlabel(parts, facet, text, elem, index);
        if (index >= 0) return;
        if (second != 'N') {
            elem = -1;
            index = -1;
            return;
        }
    }
    std::int32_t low = 0, high = 0;
    std::int16_t notnumber = 0;
    rangeparse(text, low, high, notnumber);
    parts.errornumber = 0;
    if (notnumber != 0) {
        if (second == 'L') return lookuplabel(parts, facet, text, elem, index);
        // Under a label code an unreadable number may still be a label not yet listed (-1).
        // Without one, a field such as "abc" is invalid (-2) and ends in error 231.
        elem = index = first == 'L' ? -1 : -2;
        return;
    }
    if (low == high) {
        elem = low;
        index = slotof(parts, elem, facet);
        if (index >= 0) return;
        if (second == 'L') return lookuplabel(parts, facet, text, elem, index);
        index = -1;
        return;
    }
    // A line may hold one range. The second one marks `rangeposition` with -1 and refuses the line
    // with error 29.
    if (d.rangeposition != 0) {
        count = -1;
        d.rangeposition = -1;
        parts.errornumber = 29;
        return;
    }
    // Widened before the subtraction, since the difference of two 32-bit numbers may not fit in 32
    // bits.
    const std::int64_t span = std::llabs(static_cast<long long>(high) - low);
    // A range is held element by element; one that no line could carry the
    // responses for is refused before anything is made for it.
    if (span + 1 > kLargestRange) {
        parts.errornumber = 77;
        parts.control.warn("Too many elements (" + withoutblank(span) + ") specified in: " + text);
        return;
    }
    d.rangeposition = k;
    count = static_cast<std::int32_t>(span);
    d.rangecount = count + 1;
    const std::int32_t step = high > low ? 1 : -1;
    d.rangelist.resize(static_cast<std::size_t>(count) + 1);
    std::int32_t number = high;
    // Filled from the far end back to `low`, so the list keeps the direction of the range. With
    // low 3 and high 7, count is 4 and the five entries run 3, 4, 5, 6, 7; with low 7 and high 3
    // the step is -1 and they run 7, 6, 5, 4, 3. The position itself then stands for entry 0.
    for (std::int32_t i = count; i >= 0; --i) {
        d.rangelist[static_cast<std::size_t>(i)] = {number, slotof(parts, number, facet)};
        number -= step;
    }
    elem = low;
    index = d.rangelist[0].second;
}

}  // namespace

// The second number less the first: "3-7" gives 4, "7-3" gives -4, "5-5" gives 0. A text without a
// hyphen, or with nothing before or after it, gives 0 as well, so 0 means no range.
std::int32_t numrange(const std::string& text) {
    std::int32_t count = 0;
    const std::size_t h = text.find('-');
    if (h == std::string::npos || h + 1 >= text.size() || h < 1) return 0;
    std::int16_t error = 0;
    const std::int32_t low = posnumber(text.substr(0, h), error);
    if (error == 0 && low >= 0) {
        const std::int32_t high = posnumber(text.substr(h + 1), error);
        if (error == 0 && high >= 0 && high != low) count = high - low;
    }
    return count;
}

// Derives the element of position `p` from the source element `srcindex`. A negative Dvalues=
// start takes the source's group number without its sign; otherwise a piece of the source's label
// is cut out, counted from 1. For the label "Ann F 23", start 5 and length 1 give "F". The result
// is then read like a field of the line, by number or by label as the target facet's code says.
void dvalueselement(const ElementParts& parts, std::int16_t p, std::int32_t srcindex, std::int16_t& facet,
                    std::string& text, std::int32_t& elem, std::int32_t& index, std::int32_t& count) {
    const ModelArrays& m = parts.arrays;
    elem = parts.settings.keepzero;
    index = 0;
    std::string v = withoutblank(parts.settings.keepzero);
    if (cell(m.dvaluestart, p) < 0) {
        v = withoutblank(std::abs(static_cast<int>(cell(m.elemgroup, srcindex))));
    } else {
        const std::string label = cell(m.elemlabel, srcindex);
        // A source without a label leaves the result at the keepzero element with index 0, and
        // `facet`, `text` and the stored field as they were.
        if (label.empty()) return;
        const std::int64_t start = cell(m.dvaluestart, p), length = cell(m.dvaluelength, p);
        // A start outside the label gives an empty text; without this test substr would throw for
        // a start well past the end.
        v = start >= 1 && static_cast<std::size_t>(start) <= label.size()
                ? label.substr(static_cast<std::size_t>(start - 1),
                               static_cast<std::size_t>(std::max<std::int64_t>(length, 0)))
                : std::string();
        v = trimblanks(v);
    }
    const std::int16_t k = cell(m.entered, p);
    facet = cell(m.activefacet, k);
    // The derived text replaces the line's field, so that noteunlisted later names the derived
    // value in its reports.
    if (p >= 0 && static_cast<std::size_t>(p) < parts.spec.fields.size())
        parts.spec.fields[static_cast<std::size_t>(p)] = v;
    text = v;
    elementrange(parts, k, facet, v, elem, index, count);
}

namespace {

// First pass over the positions: each position's element (or range) from
// its field, the Dvalues= positions left for later; false when the line is
// refused.
bool identifypositions(const ElementParts& parts, std::int16_t positions, bool& dvaluespass) {
    ModelArrays& m = parts.arrays;
    DataState& d = parts.data;
    bool derived = false;
    for (std::int16_t p = 1; p <= positions; ++p)
        if (cell(m.dvaluesource, p) != 0) derived = true;
    std::string t;
    for (std::int16_t p = 1; p <= positions; ++p) {
        std::int32_t& n = d.elementcount[static_cast<std::size_t>(p)];
        std::int32_t elem = -1, index = -1;
        t = fieldof(parts, p);
        // Done on a copy: "3_7" is read as "3-7", while the stored field keeps the underscore for
        // messages. Labels are looked up with the hyphen too.
        std::replace(t.begin(), t.end(), '_', '-');
        const std::int16_t k = cell(m.entered, p);
        const std::int16_t f = cell(m.activefacet, k);
        if (cell(m.rangeallowed, k) != 0 && k != 0 && f != 0) {
            if (derived && cell(m.dvaluesource, p) != 0) {
                // The position keeps -1, -1 until derivepositions has the element of its source.
                dvaluespass = true;
            } else {
                elementrange(parts, k, f, t, elem, index, n);
                if (parts.errornumber != 0) return false;
            }
        } else {
            elem = 0;
            index = 0;
            char first, second;
            codeletters(parts, f, first, second);
            // A position that takes no element can still carry a range, which must be counted and
            // must obey the limit of one range. Only a rising range counts here: numrange gives a
            // negative number for "7-3", and that is treated as no range.
            if ((first == 'N' || second == 'N' || f < 1) && t.find('-') != std::string::npos) {
                n = numrange(t);
                parts.errornumber = 0;
                if (n > 0) {
                    if (d.rangeposition != 0) {
                        d.rangeposition = -1;
                        parts.errornumber = 29;
                        return false;
                    }
                    d.rangeposition = k;
                    d.rangecount = n + 1;
                } else {
                    n = 0;
                }
            }
        }
        // Elements are stored by entered position `k`, whereas `elementcount` goes by data
        // position `p`; the later passes rely on this difference.
        put(m.positionelement, k, elem);
        put(m.currentelements, k, index);
    }
    return true;
}

// The Dvalues= positions from their source positions' elements, each once
// its source is known; false when the line is refused (error 68: sources
// that wait on each other).
bool derivepositions(const ElementParts& parts, std::int16_t positions) {
    ModelArrays& m = parts.arrays;
    std::vector<bool> done(static_cast<std::size_t>(positions) + 1, false);
    std::string t;
    bool waiting = true;
    // Each pass settles the positions whose source is settled, so a chain may need several. If 1
    // takes from 2 and 2 from the plain position 3, the first pass settles 2 and the second
    // settles 1. A pass that settles nothing cannot be helped by another, so `positions` passes
    // are enough, and what still waits then is a circle.
    for (std::int16_t pass = 1; pass <= positions && waiting; ++pass) {
        waiting = false;
        for (std::int16_t p = 1; p <= positions; ++p) {
            const std::int16_t s = cell(m.dvaluesource, p);
            if (s == 0 || done[static_cast<std::size_t>(p)]) continue;
            if (cell(m.dvaluesource, s) != 0 && !(s >= 0 && s <= positions && done[static_cast<std::size_t>(s)])) {
                waiting = true;
                continue;
            }
            done[static_cast<std::size_t>(p)] = true;
            const std::int16_t ks = cell(m.entered, s), tk = cell(m.entered, p);
            if (ks > 0 && cell(m.rangeallowed, ks) != 0) {
                // When the source holds a range, this is the element of its first entry;
                // `rangedvalues` records that the others need deriving too.
                const std::int32_t e = cell(m.currentelements, ks);
                if (e >= 0) {
                    std::int16_t facet = 0;
                    std::int32_t elem = -1, index = -1, count = 0;
                    dvalueselement(parts, p, e, facet, t, elem, index, count);
                    if (parts.errornumber != 0 || parts.control.stopping()) return false;
                    // A derived element that is not listed has index -1, equal to the placeholder,
                    // so its number is not stored here. It survives in the field that
                    // dvalueselement wrote.
                    if (cell(m.currentelements, tk) != index) {
                        put(m.positionelement, tk, elem);
                        put(m.currentelements, tk, index);
                    }
                } else {
                    put(m.positionelement, tk, -1);
                    put(m.currentelements, tk, -1);
                }
            }
            // A source that is not entered can give no element: -4 lies below -1, so noteunlisted
            // refuses the line if this position needs an element.
            if (ks <= 0) {
                put(m.positionelement, tk, -1);
                put(m.currentelements, tk, -4);
            }
        }
    }
    if (waiting) {
        parts.errornumber = 68;
        return false;
    }
    return true;
}

// Whether a Dvalues= position takes its element from the range position:
// then it is derived again for each element of the range.
bool rangederives(const ElementParts& parts, std::int16_t positions) {
    const ModelArrays& m = parts.arrays;
    const DataState& d = parts.data;
    bool derives = false;
    if (d.rangeposition > 0 && !parts.settings.dvalues.empty()) {
        for (std::int16_t p = 1; p <= positions; ++p) {
            const std::int16_t k = cell(m.entered, p);
            if (k > 0 && cell(m.rangeallowed, k) != 0 && cell(m.dvaluesource, p) != 0 &&
                cell(m.entered, cell(m.dvaluesource, p)) == d.rangeposition)
                derives = true;
        }
    }
    return derives;
}

// The elements the line names that are not listed: noted as unlisted, or
// (an identifier that cannot be one) the line refused with error 231.
void noteunlisted(const ElementParts& parts, std::int16_t positions) {
    const ModelArrays& m = parts.arrays;
    const DataState& d = parts.data;
    const UnlistedCheck check{parts.arrays, parts.spec,       parts.settings, parts.labels,
                              parts.data,   parts.outputline, parts.control};
    for (std::int16_t p = 1; p <= positions; ++p) {
        const std::int16_t k = cell(m.entered, p);
        const std::int16_t f = cell(m.activefacet, k);
        if (k == 0 || cell(m.rangeallowed, k) == 0 || f == 0) continue;
        const std::int32_t n = d.elementcount[static_cast<std::size_t>(p)];
        if (n > 0) {
            // The count is last minus first, so the entries run from 0 to n inclusive. Each is
            // checked, because the position's own index tells only about the first.
            for (std::int32_t i = 0; i <= n && static_cast<std::size_t>(i) < d.rangelist.size(); ++i)
                if (d.rangelist[static_cast<std::size_t>(i)].second < 0)
                    addunlisted(check, k, f, d.rangelist[static_cast<std::size_t>(i)].first, "");
            continue;
        }
        const std::int32_t elem = cell(m.positionelement, k), index = cell(m.currentelements, k);
        if (index >= 0) continue;
        if (index == -1) {
            if (labelsnobuild(parts.labels)) continue;
            std::int32_t number = elem;
            std::string text = fieldof(parts, p);
            // With a number code, an element still at -1 gets its number back from its field. For
            // "12" the text equals the number and is cleared, so 12 is noted by number alone;
            // "12a" differs from "12" and is noted with its text.
            if (parts.settings.delements.find('N') != std::string::npos && number < 0) {
                const double v = std::nearbyint(leadingnumber(text));
                // Converting a double outside the 32-bit range to an integer is undefined, so the
                // range is tested first.
                if (v >= INT32_MIN && v <= INT32_MAX) number = static_cast<std::int32_t>(v);
                if (text == std::to_string(number)) text.clear();
            }
            if (text.empty()) {
                addunlisted(check, k, f, number, "");
            } else {
                addunlisted(check, k, f, elem, text);
            }
            if (parts.control.stopping()) return;
            continue;
        }
        // Reached with an index below -1. The first such position ends the check, so later
        // positions of the line are not noted.
        parts.errornumber = 231;
        parts.control.warn("  Invalid element identifier: \"" + fieldof(parts, p) +
                           "\" at facet location in data:" + numbertext(p));
        char first, second;
        codeletters(parts, f, first, second);
        if (first != 'L' && second != 'L') parts.control.warn("  Is this an element label? If so, Delements=LN");
        return;
    }
}

}  // namespace

// The order matters: the range position must be known before rangederives can compare sources with
// it, and derived elements must be in place before noteunlisted looks at them. All range state is
// reset first, since it still holds the previous line's values; `elementcount` has one entry more
// than there are positions because they count from 1.
void dataelements(const ElementParts& parts) {
    DataState& d = parts.data;
    parts.errornumber = 0;
    d.rangeposition = 0;
    d.rangedvalues = 0;
    const std::int16_t positions = parts.arrays.datafacets;
    d.elementcount.assign(static_cast<std::size_t>(std::max<std::int16_t>(positions, 0)) + 1, 0);
    bool dvaluespass = false;
    if (!identifypositions(parts, positions, dvaluespass)) return;
    if (dvaluespass && !derivepositions(parts, positions)) return;
    if (rangederives(parts, positions)) d.rangedvalues = 1;
    if (parts.control.stopping()) return;
    parts.errornumber = 0;
    noteunlisted(parts, positions);
}

}  // namespace kelvor
