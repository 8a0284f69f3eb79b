#pragma once
// A run with a private temporary folder for the work-file and store tests.
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/state/analysis.h"
#include "tests/analysis/core/testhost.h"
#include "tests/support/scratch.h"

namespace kelvor::test {

struct StoreRun {
    RecordingHost host;
    Analysis a{host};
    std::string dir;

    StoreRun() {
        dir = scratchfolder();
        a.temp.create(dir);
        a.settings.progresswidth = 59;
        a.settings.iterationbars = YesNo::yes;
        a.run.batch = true;  // a problem then shows as a red line instead of a dialog
    }
    ~StoreRun() {
        a.temp.removeAll();
        std::filesystem::remove_all(dir);
    }

    // Whether a shown line holds `text`.
    bool showed(const std::string& text) const {
        for (const auto& l : host.lines)
            if (l.second.find(text) != std::string::npos) return true;
        return false;
    }
    bool stopped() const { return stopping(a); }

    // Facets with consecutive element indexes from 1, one span per facet, and
    // active positions whose facets are `positionfacets` (0 for none).
    void layout(const std::vector<std::int64_t>& spans, const std::vector<std::int16_t>& positionfacets) {
        ModelArrays& m = a.arrays;
        m.nfacets = static_cast<std::int16_t>(spans.size());
        m.facetlow.assign(spans.size() + 1, 0);
        m.facethigh.assign(spans.size() + 1, 0);
        std::int64_t next = 1;
        for (std::size_t f = 1; f <= spans.size(); ++f) {
            m.facetlow[f] = static_cast<std::int32_t>(next);
            m.facethigh[f] = static_cast<std::int32_t>(next + spans[f - 1] - 1);
            next += spans[f - 1];
        }
        m.elemslots = static_cast<std::int32_t>(next - 1);
        m.activepositions = static_cast<std::int16_t>(positionfacets.size());
        m.datafacets = m.activepositions;
        m.activefacet.assign(positionfacets.size() + 1, 0);
        for (std::size_t p = 1; p <= positionfacets.size(); ++p) m.activefacet[p] = positionfacets[p - 1];
        m.currentelements.assign(positionfacets.size() + 1, 0);
        m.positionmeasure.assign(positionfacets.size() + 1, 0.0f);
    }
};

inline std::uintmax_t filesize(const std::string& path) { return std::filesystem::file_size(path); }

}  // namespace kelvor::test
