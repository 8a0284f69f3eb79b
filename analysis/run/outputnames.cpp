/*
 * Works out output file names and which facets each bias analysis covers. The name helpers are
 * plain text work on the last part of a name and touch no file. The bias part reads the model
 * table, reduces each statement to the positions that hold a "B", and turns each new pattern into
 * a sorted facet list.
 */
#include "analysis/run/outputnames.h"

#include <algorithm>

#include "analysis/data/utf8text.h"
#include "analysis/run/rundriver.h"
#include "analysis/run/tablecells.h"
#include "analysis/spec/arrays.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

bool endswith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool hasbias(const ModelArrays& m, std::int32_t field, std::int32_t model) {
    // A field or model outside the table counts as having no bias term.
    if (field < 0 || static_cast<std::size_t>(field) >= m.modelfields.size()) return false;
    const std::vector<std::string>& terms = m.modelfields[static_cast<std::size_t>(field)];
    return model >= 0 && static_cast<std::size_t>(model) < terms.size() &&
           terms[static_cast<std::size_t>(model)].find('B') != std::string::npos;
}

}  // namespace

OutputKind outputkind(const std::string& name) {
    const std::string upper = asciiupper(name);
    // Only the very end of the name counts, so scores.xls.txt is text. ".XLSX" needs its own test
    // because it does not end in ".XLS".
    if (endswith(upper, ".XLS") || endswith(upper, ".XLSX")) return OutputKind::spreadsheet;
    if (endswith(upper, ".SAV")) return OutputKind::spss;
    if (endswith(upper, ".RDA") || endswith(upper, ".RDATA")) return OutputKind::rdata;
    return OutputKind::text;
}

std::string absoluteoutput(const std::string& name, const std::string& currentfolder) {
    if (name.find('/') != std::string::npos || currentfolder.empty()) return name;
    return currentfolder.back() == '/' ? currentfolder + name : currentfolder + "/" + name;
}

void defaultextension(std::string& name, const std::string& extension) {
    if (extdot(name) == 0) name += extension;
}

std::string facetfilename(const std::string& name, std::int32_t facet) {
    std::string number = numbertext(facet);
    if (!number.empty() && number[0] == ' ') number.erase(0, 1);
    const int dot = extdot(name);
    if (dot == 0) return name + "." + number;
    const auto at = static_cast<std::size_t>(dot);
    // extdot counts from 1, so the first part keeps its dot: for scores.xls it is 7, and
    // "scores.", "1", "." and "xls" are joined.
    return name.substr(0, at) + number + "." + name.substr(at);
}

std::vector<std::vector<std::int16_t>> biasselections(const ModelArrays& m) {
    std::vector<std::vector<std::int16_t>> selections;
    const std::int32_t positions = m.activepositions;
    for (std::int32_t row = 0; row <= m.nmodels; ++row) {
        bool repeated = false;
        for (std::int32_t earlier = 0; earlier < row && !repeated; ++earlier) {
            // Statements are compared by which positions hold a "B"; their other terms and their
            // scales play no part.
            bool same = true;
            for (std::int32_t p = 1; p <= positions && same; ++p)
                same = hasbias(m, p, row) == hasbias(m, p, earlier);
            repeated = same;
        }
        if (repeated) continue;
        std::vector<std::int16_t> facets;
        for (std::int32_t p = 1; p <= positions; ++p) {
            if (!hasbias(m, p, row)) continue;
            const std::int16_t f = cell(m.activefacet, p);
            // Several positions may belong to one facet: "B" at positions of facets 4, 2 and 4
            // collects 4 and 2, which the sort turns into 2, 4.
            if (std::find(facets.begin(), facets.end(), f) == facets.end()) facets.push_back(f);
        }
        // This counts facets, not positions, so two "B" terms on the same facet give no selection.
        if (facets.size() < 2) continue;
        std::sort(facets.begin(), facets.end());
        selections.push_back(std::move(facets));
    }
    return selections;
}

}  // namespace kelvor
