/*
 * Reads target facets with their reference facets, then records for pairs of elements whether they
 * met one partner or several. The keyword handler fills m.esubtotals and raises esubtotalsflag,
 * which decides whether the later steps do any pairing. esubtotalscreate sizes and zeroes the
 * table, so it must run before esubtotalsadd notes an observation; elementlists then turns the
 * table into text. The pairing covers the facets of an observation whatever references were
 * entered.
 */
#include "analysis/spec/esubtotals.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "analysis/spec/keyword_handlers.h"
#include "analysis/spec/keywordvalues.h"
#include "analysis/spec/modelsetup.h"
#include "analysis/spec/specsteps.h"
#include "analysis/state/arrays.h"
#include "analysis/state/labelsstate.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/specstate.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

// A facet number from a value: computed, rounded halves to even; 0 when it
// is not a facet number (the check comes before the conversion). False when
// the value cannot be computed (error 1).
bool facetvalue(SpecLines& lines, std::int16_t nfacets, const std::string& text, std::int16_t& facet) {
    float value = 0;
    if (!specnumber(lines.host(), text, value)) return false;
    // 2.5 becomes 2 and 3.5 becomes 4, while 0.5 becomes 0, which is no facet. The range is tested
    // on the double, so a huge value is never narrowed to 16 bits.
    const double rounded = std::nearbyint(static_cast<double>(value));
    facet = (rounded >= 1 && rounded <= nfacets) ? static_cast<std::int16_t>(rounded) : 0;
    return true;
}

// One entry: target facet in field 1, reference facets after it. Returns 0 or
// the error number.
std::int16_t esubtotalsentry(SpecLines& lines, ModelArrays& m, LabelsState& l) {
    const SpecState& spec = lines.state();
    std::int16_t target = 0;
    if (!facetvalue(lines, m.nfacets, specvalue(spec, 1), target)) return 1;
    if (target == 0) return 54;
    auto& ref = m.esubtotals;
    for (std::int32_t i = 2; i <= spec.splitlast; ++i) {
        std::int16_t facet = 0;
        if (!facetvalue(lines, m.nfacets, specvalue(spec, i), facet)) return 1;
        if (facet == 0) continue;
        // The target's row is indexed by facet, with place 0 marking it as used: the entry 2, 1, 3
        // with three facets gives row 2 the values 2, 1, 0, 3. An entry without a valid reference
        // leaves row and flag alone.
        ref[static_cast<std::size_t>(target)][static_cast<std::size_t>(facet)] = facet;
        ref[static_cast<std::size_t>(target)][0] = target;
        l.esubtotalsflag = true;
    }
    return 0;
}

std::size_t cellindex(const LabelsState& l, std::int32_t element, std::int32_t column) {
    return static_cast<std::size_t>(element) * static_cast<std::size_t>(l.esubtotalcolumns) +
           static_cast<std::size_t>(column);
}

std::int32_t& cell(LabelsState& l, std::int32_t element, std::int32_t column) {
    return l.esubtotaltable[cellindex(l, element, column)];
}

bool incell(const LabelsState& l, std::int32_t element, std::int32_t column) {
    // The column needs its own test: with 3 columns, column 3 of element 4 would compute to place
    // 15, which is column 0 of element 5.
    if (element < 0 || column < 0 || column >= l.esubtotalcolumns) return false;
    return cellindex(l, element, column) < l.esubtotaltable.size();
}

void note(LabelsState& l, std::int32_t element, std::int32_t column, std::int32_t other) {
    if (!incell(l, element, column)) return;
    std::int32_t& c = cell(l, element, column);
    // A cell goes from 0 to its first partner and to -1 at a different one, where it stays:
    // partners 8, 8, 9 leave 8, 8, -1.
    if (c == -1 || c == other) return;
    c = c == 0 ? other : -1;
}

}  // namespace

std::int16_t esubtotalsread(SpecLines& lines, ModelArrays& m, LabelsState& l) {
    const SpecState& spec = lines.state();
    // The rows are made anew only when their number does not fit the facet count, so a repeated
    // keyword line adds to earlier entries.
    if (m.esubtotals.size() != static_cast<std::size_t>(m.nfacets) + 1)
        m.esubtotals.assign(static_cast<std::size_t>(m.nfacets) + 1,
                            std::vector<std::int16_t>(static_cast<std::size_t>(m.nfacets) + 1, 0));
    if (specvalue(spec, 1).empty() || specvalue(spec, 1) == "*") {
        if (!lines.nextnonempty()) return lines.error();
        if (!spec.fields[0].empty()) return 0;  // no entries
    }
    for (;;) {
        if (std::int16_t error = esubtotalsentry(lines, m, l); error != 0) return error;
        if (!lines.nextnonempty()) return lines.error();
        if (!spec.fields[0].empty() || specvalue(spec, 1) == "*") return 0;
    }
}

bool esubtotalskeyword(SpecSteps& p, KeywordCall&) {
    // The facet count sizes the reference table and bounds the facet numbers, so it must be known
    // first.
    if (p.arrays.nfacets == 0) {
        p.run.errornumber = 34;
        return false;
    }
    defaultfacetorder(p.arrays, p.models, p.lines);
    SpecLines reader = p.reader();
    if (std::int16_t error = esubtotalsread(reader, p.arrays, p.labels); error != 0) p.run.errornumber = error;
    return p.run.errornumber == 0;
}

void esubtotalscreate(LabelsState& l, const ModelArrays& m) {
    if (!l.esubtotalsflag) {
        l.esubtotaltable.assign(1, 0);
        l.esubtotalcolumns = 1;
        return;
    }
    l.esubtotalcolumns = std::max<std::int32_t>(m.nfacets, 1);
    // The extra row 0 lets element indexes, which start at 1, serve as rows without an offset.
    l.esubtotaltable.assign((static_cast<std::size_t>(m.elemslots) + 1) * static_cast<std::size_t>(l.esubtotalcolumns),
                            0);
}

void esubtotalsadd(LabelsState& l, const ModelArrays& m) {
    if (!l.esubtotalsflag) return;
    // Both arrays are read from place 1, hence the size less one; an empty array gives -1 and the
    // loop does not run.
    const std::int32_t positions = std::min<std::int32_t>(
        m.activepositions, static_cast<std::int32_t>(std::min(m.currentelements.size(), m.activefacet.size())) - 1);
    for (std::int32_t i = positions; i >= 1; --i) {
        const std::int32_t ea = m.currentelements[static_cast<std::size_t>(i)];
        if (ea <= 0) continue;
        const std::int32_t fa = m.activefacet[static_cast<std::size_t>(i)];
        // j stays below i, so a pair of positions is met once and noted both ways: element 3 of
        // facet 1 with element 8 of facet 2 puts 8 in row 3, column 1, and 3 in row 8, column 0.
        for (std::int32_t j = i - 1; j >= 1; --j) {
            const std::int32_t eb = m.currentelements[static_cast<std::size_t>(j)];
            if (eb <= 0) continue;
            const std::int32_t fb = m.activefacet[static_cast<std::size_t>(j)];
            note(l, ea, fb - 1, eb);
            note(l, eb, fa - 1, ea);
        }
    }
}

std::vector<std::string> elementlists(const LabelsState& l, const ModelArrays& m) {
    std::vector<std::string> lines;
    if (!l.esubtotalsflag) return lines;
    for (std::int32_t n = 1; n <= m.elemslots; ++n) {
        std::string line = numbertext(n) + "=";
        for (std::int32_t f = 1; f <= m.nfacets; ++f)
            line += numbertext(incell(l, n, f - 1) ? l.esubtotaltable[cellindex(l, n, f - 1)] : 0) + ",";
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace kelvor
