/*
 * Puts a folder before bare output names, and derives the distinct facet sets that the model terms
 * mark with "B". The two jobs share no state, and the second only reads the arrays.
 */
#include "analysis/run/outputsteps.h"

#include <algorithm>

#include "analysis/state/arrays.h"
#include "common/tablecells.h"

namespace kelvor {

namespace {

// An index outside the table or its row counts as no "B", so callers can loop without checking
// sizes.
bool hasbias(const ModelArrays& m, std::int32_t field, std::int32_t model) {
    if (field < 0 || static_cast<std::size_t>(field) >= m.modelfields.size()) return false;
    const std::vector<std::string>& terms = m.modelfields[static_cast<std::size_t>(field)];
    return model >= 0 && static_cast<std::size_t>(model) < terms.size() &&
           terms[static_cast<std::size_t>(model)].find('B') != std::string::npos;
}

}  // namespace

std::string absoluteoutput(const std::string& name, const std::string& currentfolder) {
    // The empty test also protects back() below, which needs at least one character.
    if (name.find('/') != std::string::npos || currentfolder.empty()) return name;
    return currentfolder.back() == '/' ? currentfolder + name : currentfolder + "/" + name;
}

std::vector<std::vector<std::int16_t>> biasselections(const ModelArrays& m) {
    std::vector<std::vector<std::int16_t>> selections;
    const std::int32_t positions = m.activepositions;
    for (std::int32_t row = 0; row <= m.nmodels; ++row) {
        bool repeated = false;
        for (std::int32_t earlier = 0; earlier < row && !repeated; ++earlier) {
            bool same = true;
            // Compares positions, not facets: rows marked at different positions can still give
            // equal facet lists.
            for (std::int32_t p = 1; p <= positions && same; ++p) same = hasbias(m, p, row) == hasbias(m, p, earlier);
            repeated = same;
        }
        if (repeated) continue;
        std::vector<std::int16_t> facets;
        for (std::int32_t p = 1; p <= positions; ++p) {
            if (!hasbias(m, p, row)) continue;
            const std::int16_t f = cell(m.activefacet, p);
            if (std::find(facets.begin(), facets.end(), f) == facets.end()) facets.push_back(f);
        }
        // Counted after duplicates are dropped: "B" at two positions that share facet 2 leaves one
        // facet, so no selection.
        if (facets.size() < 2) continue;
        std::sort(facets.begin(), facets.end());
        selections.push_back(std::move(facets));
    }
    return selections;
}

}  // namespace kelvor
