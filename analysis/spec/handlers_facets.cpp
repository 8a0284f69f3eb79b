// Facets=, Entered-in-data=, Non-center= (Centered=), Positive= (Negative=)
// and Inter-rater=: the number of facets, their places in a data line, their
// centring and orientation, and the facets of the inter-rater statistics.
#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/core/messagesink.h"
#include "analysis/core/smallnumbers.h"
#include "analysis/spec/keyword_handlers.h"
#include "analysis/spec/keywordvalues.h"
#include "analysis/state/arrays.h"
#include "analysis/state/modeltablesstate.h"
#include "analysis/state/settings.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

std::size_t at(std::int32_t i) { return static_cast<std::size_t>(i); }

// A facet number of a list (Entered-in-data=, Non-center=, Positive=): any
// conversion problem refuses the line with error 2.
bool listfacet(KeywordCall& k, const std::string& value, double limit, std::int16_t& facet) {
    std::int16_t error = 0;
    facet = textinteger(value, limit, error);
    if (error != 0) return k.refuse(2);
    return true;
}

// Non-center= and Positive= before any Facets=: as many facets as the largest
// listed, and at least 2. Values before `from` are not facets.
bool facetcountfromlist(ModelArrays& r, KeywordCall& k, std::int32_t from) {
    if (r.nfacets != 0) return true;
    std::int16_t most = 2;
    for (std::int32_t n = from; n <= k.last(); ++n) {
        const std::string& v = k.value(n);
        if (v.empty()) continue;
        std::int16_t f = 0;
        if (!listfacet(k, v, 255, f)) return false;
        most = std::max(most, f);
    }
    r.nfacets = most;
    sizefacets(r);
    return true;
}

// The per-position tables must reach data position `datafacets`. Tables sized
// earlier for fewer positions (by the default facet order of a Model= or
// Dvalues= line before this one) are sized again rather than written past.
bool positiontables(ModelArrays& r, KeywordCall& k) {
    const std::size_t need = at(r.datafacets) + 1;
    if (r.positionbound != 0 && r.entered.size() >= need && r.positionfacet.size() >= need &&
        r.activefacet.size() >= need && r.activeposition.size() >= need)
        return true;
    if (sizeentered(r)) return true;
    return k.refuse(2);
}

}  // namespace

bool facetskeyword(ModelArrays& r, KeywordCall& k) {
    std::int16_t error = 0;
    const std::int16_t n = textinteger(k.value(1), 255, error);
    if (error != 0) return k.refuse(error);
    if (r.nfacets == 0) {
        r.nfacets = n;
        sizefacets(r);
    } else if (n != r.nfacets) {
        return k.refuse(8);
    }
    std::int16_t m = r.nfacets;
    if (k.last() >= 2) {
        m = textinteger(k.value(2), 255, error);
        if (error != 0) return k.refuse(error);
    }
    if (r.datafacets == 0)
        r.datafacets = m != 0 ? m : r.nfacets;
    else if (m != 0 && m != r.datafacets)
        return k.refuse(8);
    return true;
}

bool enteredkeyword(ModelArrays& r, ModelTables& models, KeywordCall& k, MessageSink& lines) {
    if (r.nfacets == 0) return k.refuse(34);
    models.enteredinorder = -1;
    r.enteredrepeat = 0;

    // The facet of every position, checked before anything is set; the facet
    // found here is the one the position gets.
    const std::int32_t values = k.last();
    std::vector<std::int16_t> facet(at(std::max(values, 0)) + 1, 0);
    std::int32_t last = 0;
    for (std::int32_t n = 1; n <= values; ++n) {
        const std::string& v = k.value(n);
        if (v.empty()) continue;
        if (!listfacet(k, v, r.nfacets, facet[at(n)])) return false;
        last = n;
    }
    if (last == 0) return true;
    if (last > 32767) return k.refuse(2);

    std::int32_t count = 0;
    for (std::int32_t n = 1; n <= last; ++n) {
        if (k.value(n).empty() || facet[at(n)] == 0) continue;
        ++count;
        if (count != facet[at(n)]) models.enteredinorder = 0;
    }
    if (count == 0) return k.refuse(2);

    if (last != r.datafacets)
        lines.warn(" Entered= has" + numbertext(last) + " facet positions. This must match Data=");
    if (count != r.nfacets)
        lines.warn(" Entered= has" + numbertext(count) + " active facet positions. This must match Models=");

    r.datafacets = static_cast<std::int16_t>(last);
    r.activepositions = static_cast<std::int16_t>(count);
    if (!positiontables(r, k)) return false;

    r.activepositions = 0;
    for (std::int32_t p = 1; p <= r.datafacets; ++p) {
        if (k.value(p).empty()) continue;
        const std::int16_t f = facet[at(p)];
        if (f <= 0) continue;
        ++r.activepositions;
        const std::size_t n = at(r.activepositions);
        r.activefacet[n] = f;
        r.positionfacet[at(p)] = f;
        r.entered[at(p)] = r.activepositions;
        r.activeposition[n] = static_cast<std::int16_t>(p);
    }
    for (std::int32_t i = 1; i <= r.activepositions; ++i)
        for (std::int32_t j = i + 1; j <= r.activepositions; ++j)
            if (r.activefacet[at(i)] == r.activefacet[at(j)]) r.enteredrepeat = -1;
    return true;
}

bool noncenterkeyword(ModelArrays& r, KeywordCall& k) {
    if (!facetcountfromlist(r, k, 1)) return false;
    if (k.inverse == 0) {
        r.noncenter[1] = 0;
    } else {
        for (std::int32_t f = 1; f <= r.nfacets; ++f) r.noncenter[at(f)] = -1;
    }
    for (std::int32_t n = 1; n <= k.last(); ++n) {
        const std::string& v = k.value(n);
        if (v.empty()) continue;
        std::int16_t f = 0;
        if (!listfacet(k, v, r.nfacets, f)) return false;
        if (f <= 0) continue;
        if (k.inverse == 0)
            r.noncenter[at(f)] = -1;
        else
            r.noncenter[at(f)] = v.find_first_of("Zz") != std::string::npos ? 1 : 0;
    }
    return true;
}

bool positivekeyword(ModelArrays& r, KeywordCall& k) {
    std::int16_t inverse = k.inverse;
    const char first = k.firstletter(1);
    // Y and N speak for every facet; Y on Negative= means none is positive.
    const bool everyfacet = first == 'Y' || first == 'N' || k.value(1).empty();
    if (first == 'Y') inverse = inverse == 0 ? -1 : 0;
    if (!facetcountfromlist(r, k, everyfacet ? 2 : 1)) return false;
    if (everyfacet) {
        for (std::int32_t f = 1; f <= r.nfacets; ++f) r.positive[at(f)] = inverse;
        return true;
    }
    if (inverse == 0) {
        r.positive[1] = 0;
    } else {
        for (std::int32_t f = 1; f <= r.nfacets; ++f) r.positive[at(f)] = -1;
    }
    for (std::int32_t n = 1; n <= k.last(); ++n) {
        const std::string& v = k.value(n);
        if (v.empty()) continue;
        std::int16_t f = 0;
        if (!listfacet(k, v, r.nfacets, f)) return false;
        if (f > 0) r.positive[at(f)] = inverse == 0 ? -1 : 0;
    }
    return true;
}

bool interraterkeyword(Settings& s, KeywordCall& k, MessageSink& lines) {
    // Facet numbers as whole values: absolute, rounded halves to even, and
    // within the 16-bit range before they are converted.
    auto whole = [&k, &lines](std::int32_t n, std::int16_t& result) {
        float v = 0;
        if (!specnumber(lines, k.value(n), v)) return k.refuse(1);
        long long w = 0;
        if (!wholenumber(std::fabs(v), 0, 32767, w)) return k.refuse(2);
        result = static_cast<std::int16_t>(w);
        return true;
    };
    std::vector<std::int16_t>& table = s.interrater;
    std::int16_t first = 0;
    if (!whole(1, first)) return false;
    table.assign(1, first);
    if (first <= 0) return true;
    std::vector<std::int16_t> values(1, 0);
    bool further = false;
    for (std::int32_t n = 1; n <= k.last(); ++n) {
        std::int16_t w = 0;
        if (!whole(n, w)) return false;
        values.push_back(w);
        if (n >= 2 && w > 0) further = true;
    }
    if (!further) return true;
    for (std::size_t n = 1; n < values.size(); ++n)
        if (values[n] > 0 && std::find(table.begin(), table.end(), values[n]) == table.end())
            table.push_back(values[n]);
    return true;
}

}  // namespace kelvor
