/*
 * Turns the Delements= value into one code per facet, builds an index of element labels and finds
 * elements through it. The index is two parallel lists, `labelindex` (slots) and `labelkeys`
 * (keys), in which each facet that takes labels owns the block from `labelsortfirst` to
 * `labelsortlast`. `delementsparse` has to run first, since it lays out the blocks unsorted.
 * `labellookup` has a block sorted at its first use, notes that in `labelsorted`, and then bisects
 * it.
 */
#include "analysis/data/delements.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "analysis/core/messagesink.h"
#include "analysis/state/arrays.h"
#include "analysis/state/datastate.h"
#include "common/numbertext.h"
#include "common/textutil.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

// The facet number an item names: the size of the number it begins with,
// rounded halves to even; `named` is false when it begins with no number.
double itemfacet(const std::string& text, bool& named) {
    bool found = false;
    const double v = std::fabs(std::nearbyint(leadingnumber(text, &found)));
    // A value that rounds to 0 names facet 0 when the text starts with the digit 0; otherwise the
    // item counts as naming no facet.
    named = found && (v > 0 || (!text.empty() && text[0] == '0'));
    return found ? v : 0;
}

// The text a facet number is read from: the item, or, when digits above 0
// follow the later code letter and more text follows them, that text.
std::string facettext(const std::string& item, std::size_t later) {
    // For "N12 5" the digits 12 after the N are passed over and "5" is returned. In "N12X" a
    // single character follows the digits, which is not enough, so the whole item is returned.
    const std::size_t d = item.find_first_of("0123456789", later + 1);
    if (d == std::string::npos) return item;
    const std::size_t e = item.find_first_not_of("0123456789", d);
    if (e == std::string::npos || e >= item.size() - 1) return item;
    if (leadingnumber(item.substr(d, e - d)) <= 0) return item;
    return trimblanks(item.substr(e));
}

bool facetusable(const ModelArrays& m, std::int16_t f) {
    return f >= 1 && static_cast<std::size_t>(f) < m.facetlow.size() &&
           static_cast<std::size_t>(f) < m.facethigh.size();
}

}  // namespace

// A slot outside the label table gives an empty key.
std::string labelkey(const ModelArrays& m, std::int32_t slot, std::int16_t facet) {
    std::string key;
    if (slot == 0) {
        if (facet >= 0 && static_cast<std::size_t>(facet) < m.nulllabel.size())
            key = m.nulllabel[static_cast<std::size_t>(facet)];
    } else if (slot > 0 && static_cast<std::size_t>(slot) < m.elemlabel.size()) {
        key = m.elemlabel[static_cast<std::size_t>(slot)];
    }
    if (const std::size_t colon = key.find(':'); colon != std::string::npos) {
        key.erase(colon);
        // Drops the blanks before the colon too, so "Ann_B : judge" ends as "Ann-B". If nothing
        // but blanks is left, npos + 1 wraps to 0 and the key becomes empty.
        key.erase(key.find_last_not_of(' ') + 1);
    }
    // `labellookup` makes the same replacement in the text it seeks; the two must stay alike or
    // such labels no longer match.
    std::replace(key.begin(), key.end(), '_', '-');
    return key;
}

void delementsparse(std::string& delements, ModelArrays& m, DataState& d, MessageSink& lines) {
    // An empty value reads as N; it stays empty for Table 1, which writes
    // its own default line for it.
    if (!delements.empty()) delements = asciiupper(delements);
    const std::string value = delements.empty() ? std::string("N") : delements;
    const auto nfacets = static_cast<std::size_t>(std::max<std::int16_t>(m.nfacets, 0));
    if (m.facetdelements.size() < nfacets + 1) m.facetdelements.resize(nfacets + 1);
    // Marks facets named by number, so that an item without a number does not overwrite them. Both
    // "2L,N" and "N,2L" give facet 2 "L." and the other facets "N.".
    std::vector<bool> seen(nfacets + 1, false);

    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t comma = value.find(',', start);
        if (comma == std::string::npos) comma = value.size();
        const std::string item = trimblanks(value.substr(start, comma - start));
        // After the last item this is one past the size, which ends the loop.
        start = comma + 1;
        if (item.empty()) continue;
        const std::size_t pl = item.find('L'), pn = item.find('N');
        if (pl == std::string::npos && pn == std::string::npos) {
            lines.show(" ");
            lines.warn("Warning (17)! " + item + " in \"Delements=" + value + "\" ignored, not N or L");
            continue;
        }
        // With both letters present, the one written first is the one tried first; a single letter
        // is padded with a period.
        std::string code = pl == std::string::npos ? "N." : pn == std::string::npos ? "L." : pn < pl ? "NL" : "LN";
        const std::size_t later = pl == std::string::npos ? pn : pn == std::string::npos ? pl : std::max(pl, pn);
        bool named = false;
        const double facet = itemfacet(facettext(item, later), named);
        if (named) {
            // Compared as a double before the cast to an index, so a huge number cannot overflow.
            // A facet above the model's count is dropped without a warning.
            if (facet <= static_cast<double>(nfacets)) {
                m.facetdelements[static_cast<std::size_t>(facet)] = code;
                seen[static_cast<std::size_t>(facet)] = true;
            }
        } else {
            for (std::size_t f = 0; f <= nfacets; ++f)
                if (!seen[f]) m.facetdelements[f] = code;
        }
    }

    // The label index: one block per facet that takes labels.
    m.labelsortfirst.assign(nfacets + 1, 0);
    m.labelsortlast.assign(nfacets + 1, 0);
    d.labelsorted.assign(nfacets + 1, 0);
    // Entry 0 is a placeholder: real blocks start at 1 or later, which lets a `labelsortfirst` of
    // 0 mean that the facet has no block.
    d.labelindex.assign(1, 0);
    d.labelkeys.assign(1, std::string());
    for (std::size_t f = 1; f <= nfacets; ++f) {
        if (m.facetdelements[f].find('L') == std::string::npos) continue;
        const auto facet = static_cast<std::int16_t>(f);
        m.labelsortfirst[f] = static_cast<std::int32_t>(d.labelindex.size());
        if (facetusable(m, facet)) {
            for (std::int32_t u = m.facetlow[f]; u <= m.facethigh[f]; ++u) {
                if (u < 1 || static_cast<std::size_t>(u) >= m.elemlabel.size()) continue;
                const std::string& label = m.elemlabel[static_cast<std::size_t>(u)];
                // Unlabelled elements, and those whose label is just a comment, would have an
                // empty key and are left out.
                if (label.empty() || label[0] == ':') continue;
                d.labelindex.push_back(u);
                d.labelkeys.push_back(labelkey(m, u, facet));
            }
        }
        // The null element closes each block with slot 0, so a block has at least one entry. With
        // two labelled elements and a first entry of 1, the last is 3, inclusive.
        d.labelindex.push_back(0);
        d.labelkeys.push_back(labelkey(m, 0, facet));
        m.labelsortlast[f] = static_cast<std::int32_t>(d.labelindex.size()) - 1;
    }
    d.delementsdone = true;
}

void labelsort(const ModelArrays& m, DataState& d, std::int16_t facet) {
    if (facet < 0 || static_cast<std::size_t>(facet) >= m.labelsortfirst.size()) return;
    const auto f = static_cast<std::size_t>(facet);
    const std::int32_t first = m.labelsortfirst[f], last = m.labelsortlast[f];
    // A facet without a block, or with a single entry, has nothing to sort.
    if (first < 1 || last - first < 1 || static_cast<std::size_t>(last) >= d.labelindex.size()) return;
    // Sorted by key, then by slot, so that equal labels begin with the lowest slot.
    std::vector<std::int32_t> order(static_cast<std::size_t>(last - first + 1));
    std::iota(order.begin(), order.end(), first);
    std::sort(order.begin(), order.end(), [&](std::int32_t x, std::int32_t y) {
        const int c = d.labelkeys[static_cast<std::size_t>(x)].compare(d.labelkeys[static_cast<std::size_t>(y)]);
        return c < 0 ||
               (c == 0 && d.labelindex[static_cast<std::size_t>(x)] < d.labelindex[static_cast<std::size_t>(y)]);
    });
    // Collected in new lists first, because `order` refers to positions in the old arrangement,
    // which copying in place would overwrite.
    std::vector<std::int32_t> slots;
    std::vector<std::string> keys;
    for (std::int32_t i : order) {
        slots.push_back(d.labelindex[static_cast<std::size_t>(i)]);
        keys.push_back(d.labelkeys[static_cast<std::size_t>(i)]);
    }
    // Copying from the entry before carries the lowest slot through a run of equal keys: slots 4,
    // 7, 9 become 4, 4, 4. If an element shares the null label, slot 0 wins.
    for (std::size_t i = 1; i < slots.size(); ++i)
        if (keys[i] == keys[i - 1]) slots[i] = slots[i - 1];
    std::copy(slots.begin(), slots.end(), d.labelindex.begin() + first);
    std::move(keys.begin(), keys.end(), d.labelkeys.begin() + first);
}

void labellookup(const ModelArrays& m, DataState& d, std::int32_t keepzero, std::int16_t facet, const std::string& text,
                 std::int32_t& elem, std::int32_t& index, const std::function<void(const std::string&)>& show) {
    elem = 0;
    std::string v = trimblanks(stripquotes(text));
    if (v.empty()) return;
    std::replace(v.begin(), v.end(), '_', '-');
    elem = -1;
    // A facet whose code has no L has no block, so every text that is not empty fails here with
    // -1.
    const bool indexed = facet >= 1 && static_cast<std::size_t>(facet) < m.labelsortfirst.size() &&
                         static_cast<std::size_t>(facet) < d.labelsorted.size() &&
                         m.labelsortfirst[static_cast<std::size_t>(facet)] > 0;
    if (!indexed) {
        index = -1;
        return;
    }
    const auto f = static_cast<std::size_t>(facet);
    if (d.labelsorted[f] == 0) {
        show(" Sorting labels for facet" + numbertext(facet) + " .");
        labelsort(m, d, facet);
        d.labelsorted[f] = 1;
    }
    // Bisects by the same string comparison that sorted the block; another order in either place
    // would make labels unfindable.
    std::int64_t lo = m.labelsortfirst[f], hi = m.labelsortlast[f];
    bool found = false;
    while (lo <= hi) {
        const std::int64_t sum = lo + hi;
        std::int64_t mid = sum / 2;
        // An odd sum means lo < hi, so rounding up to the even neighbour cannot pass hi: 3 and 4
        // give 4, 1 and 4 give 2.
        if (sum % 2 != 0 && mid % 2 != 0) ++mid;
        index = d.labelindex[static_cast<std::size_t>(mid)];
        const int c = v.compare(d.labelkeys[static_cast<std::size_t>(mid)]);
        if (c < 0) {
            hi = mid - 1;
        } else if (c > 0) {
            lo = mid + 1;
        } else {
            found = true;
            break;
        }
    }
    // After a miss `lo` stands at the first key greater than the text, which is where the keys
    // beginning with it start. "Sm" among Adams, Smith and Smythe ends with `lo` at Smith and
    // matches it.
    if (!found && lo <= m.labelsortlast[f]) {
        index = d.labelindex[static_cast<std::size_t>(lo)];
        found = d.labelkeys[static_cast<std::size_t>(lo)].compare(0, v.size(), v) == 0;
    }
    if (!found) {
        elem = -1;
        index = -1;
        return;
    }
    elem = index == 0                                              ? keepzero
           : static_cast<std::size_t>(index) < m.elemnumber.size() ? m.elemnumber[static_cast<std::size_t>(index)]
                                                                   : -1;
    // Done after `elem` is set, so `elem` keeps the number of the labelled element while `index`
    // moves to the target's slot.
    if (index > 0 && static_cast<std::size_t>(index) < m.elemstats.size() &&
        m.elemstats[static_cast<std::size_t>(index)].targetlink >= 0)
        index = m.elemstats[static_cast<std::size_t>(index)].targetlink;
}

}  // namespace kelvor
