#pragma once
// A bias/interaction of two facets filled in by hand: the elements, their
// measures and the terms with their statistics, with the report open.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/bias/biaskeys.h"
#include "analysis/bias/biasstate.h"
#include "tests/analysis/core/table7fixture.h"

namespace kelvor::test {

// One term: the offsets of its elements in the two bias facets and its record.
struct TermSpec {
    int first, second;  // offsets (0-based) in the first and the second bias facet
    float size, se, count, observed, expected;
    std::int16_t status = kTermEstimated;
};

struct BiasFixture : Table7Fixture {
    BiasState b;

    // Facets 1..n by name; `biasfacets` the two facets crossed.
    void interaction(const std::vector<std::string>& facetnames, const std::vector<Elem>& elems,
                     std::vector<std::int16_t> biasfacets, const std::vector<TermSpec>& terms) {
        build(facetnames, elems);
        b = BiasState{};
        b.selection.facets = std::move(biasfacets);
        biasfacetsetup(a.arrays, b);
        std::vector<std::pair<std::uint64_t, const TermSpec*>> keyed;
        for (const TermSpec& t : terms)
            keyed.emplace_back(static_cast<std::uint64_t>(t.first) +
                                   static_cast<std::uint64_t>(t.second) * static_cast<std::uint64_t>(b.slots[0]),
                               &t);
        std::sort(keyed.begin(), keyed.end());
        b.nterms = static_cast<std::int32_t>(keyed.size());
        b.status.assign(keyed.size() + 1, kTermNone);
        b.terms.assign(keyed.size() + 1, BiasTerm{});
        for (std::size_t i = 0; i < keyed.size(); ++i) {
            const TermSpec& t = *keyed[i].second;
            b.keys.push_back(keyed[i].first);
            b.status[i + 1] = t.status;
            BiasTerm& r = b.terms[i + 1];
            r.size = t.size;
            r.se = t.se;
            r.count = t.count;
            r.observedraw = t.observed;
            r.expectedraw = t.expected;
        }
    }

    // The report lines in ASCII, from the line that starts with `head` to the
    // end (all lines when `head` is empty).
    std::vector<std::string> from(const std::string& head) {
        std::vector<std::string> all = lines();
        std::vector<std::string> out;
        bool on = head.empty();
        for (std::string& l : all) {
            if (!on && l.rfind(head, 0) == 0) on = true;
            if (on) out.push_back(ascii(l));
        }
        return out;
    }
};

}  // namespace kelvor::test
