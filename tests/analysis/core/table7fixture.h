#pragma once
// A run with facets and elements filled in directly and the report open, for
// the tests of the measurement tables.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/core/files.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/reportlines.h"
#include "analysis/state/arrays.h"
#include "tests/analysis/core/reportfixture.h"

namespace kelvor::test {

struct Elem {
    int facet;
    int number;
    std::string label;
    int status;
    float measure;
    ElementStats st;
    int group = 0;
};

// A measured element's record: score and count (their totals the same), S.E.
// and the fit statistics.
inline ElementStats measured(float score, float count, float se, float infit, double infitz, float outfit,
                             float outfitz) {
    ElementStats st;
    st.score = score;
    st.count = count;
    st.tscore = score;
    st.tcount = count;
    st.se = se;
    st.infit = infit;
    st.infitz = infitz;
    st.outfit = outfit;
    st.outfitz = outfitz;
    st.weight = 1;
    st.targetlink = -1;
    return st;
}

// Box codes shown as the ASCII report shows them.
inline std::string ascii(std::string text) {
    boxascii(text);
    return text;
}

struct Table7Fixture : ReportFixture {
    Table7Fixture() {
        a.settings.title = "";
        openreport(a, path("r.txt"));
    }
    // The run's report, for the writers that take a sink.
    RunReport report{a};

    // Facets by name; elements in facet order. Label widths are the longest
    // labels, number widths the widest numbers.
    void build(const std::vector<std::string>& facetnames, const std::vector<Elem>& elems) {
        ModelArrays& m = a.arrays;
        m.nfacets = static_cast<std::int16_t>(facetnames.size());
        sizefacets(m);
        for (std::size_t f = 1; f <= facetnames.size(); ++f) {
            m.facetlabel[f] = facetnames[f - 1];
            m.positive[f] = 0;
            m.facetpriority[f] = 1;
            m.facetlow[f] = 1;
            m.facethigh[f] = 0;
        }
        const std::size_t n = elems.size();
        m.elemslots = static_cast<std::int32_t>(n);
        m.elemnumber.assign(n + 1, 0);
        m.elemlabel.assign(n + 1, "");
        m.elemgroup.assign(n + 1, 0);
        m.elemstatus.assign(n + 1, 0);
        m.elemsubsetflag.assign(n + 1, 0);
        m.elemmeasure.assign(n + 1, 0);
        m.elemstats.assign(n + 1, ElementStats{});
        m.elemsubsetcode.assign(n + 1, u"");
        for (std::size_t i = 0; i < n; ++i) {
            const Elem& e = elems[i];
            const auto k = static_cast<std::int32_t>(i + 1);
            m.elemnumber[k] = e.number;
            m.elemlabel[k] = e.label;
            m.elemgroup[k] = static_cast<std::int16_t>(e.group);
            m.elemstatus[k] = static_cast<std::int16_t>(e.status);
            m.elemmeasure[k] = e.measure;
            m.elemstats[k] = e.st;
            if (m.facethigh[e.facet] < m.facetlow[e.facet]) m.facetlow[e.facet] = k;
            m.facethigh[e.facet] = k;
            m.labelwidth[e.facet] =
                std::max<std::int16_t>(m.labelwidth[e.facet], static_cast<std::int16_t>(e.label.size()));
            m.numberwidth[e.facet] = std::max<std::int16_t>(m.numberwidth[e.facet],
                                                            static_cast<std::int16_t>(std::to_string(e.number).size()));
        }
    }

    // The report lines so far, as the ASCII report file holds them.
    std::vector<std::string> lines() {
        RunFiles(a).close(1);
        std::string text = readfile(path("r.txt"));
        std::vector<std::string> out;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            out.push_back(text.substr(start, end - start));
        return out;
    }
};

}  // namespace kelvor::test
