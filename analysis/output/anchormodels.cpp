// The Models= block of the anchor file and the stem of its scale names.
#include <string>
#include <vector>

#include "analysis/core/headingtexts.h"
#include "analysis/output/anchorfile.h"
#include "analysis/report/speclines.h"
#include "analysis/state/arrays.h"
#include "analysis/state/modeltablesstate.h"
#include "analysis/state/specoutputstate.h"
#include "common/numbertext.h"
#include "common/tablecells.h"
#include "common/textutil.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

std::string field(const ModelArrays& r, std::int32_t f, std::int32_t m) {
    if (f < 0 || static_cast<std::size_t>(f) >= r.modelfields.size()) return {};
    return cell(r.modelfields[static_cast<std::size_t>(f)], m);
}

// The scale text a statement names: its Rating scale= definition's name, or
// its scale field when it names none.
std::string ownscale(const ModelArrays& r, std::int32_t m) {
    const std::int32_t d = cell(r.modeldefinition, m, std::int32_t{-1});
    if (d >= 0 && static_cast<std::size_t>(d) < r.ratingscales.size())
        return r.ratingscales[static_cast<std::size_t>(d)][kScaleName];
    return field(r, r.scalefield, m);
}

// The line of instance k of statement m: the terms with each "#" replaced by
// the instance's element number, the scale of the instance as this file
// names it (`scaleprefix` and its place), the weight and last fields; then
// the statement's own scale.
std::string instanceline(const ModelArrays& r, const std::string& scaleprefix, std::int32_t m, std::int32_t k,
                         const std::vector<std::int32_t>& position, const std::string& own) {
    std::string line;
    for (std::int32_t p = 1; p <= r.activepositions; ++p) {
        std::string term = ltrimblanks(field(r, p, m));
        if (term.find('#') != std::string::npos) {
            const std::int64_t entry = static_cast<std::int64_t>(k) * r.activepositions + p;
            term = std::to_string(elementnumber(r, cell(r.instanceterms, entry)));
        }
        line += term + ",";
    }
    const std::int32_t place = cell(position, cell(r.instancescale, k, std::int32_t{-1}), std::int32_t{-1});
    line += place >= 0 ? scaleprefix + std::to_string(place) : own;
    line += "," + field(r, r.weightfield, m) + "," + field(r, r.lastfield, m);
    return withouttrailingcommas(line) + " ; " + own;
}

bool hashmodel(const ModelArrays& r, std::int32_t m) {
    for (std::int32_t p = 1; p <= r.activepositions; ++p)
        if (field(r, p, m).find('#') != std::string::npos) return true;
    return false;
}

}  // namespace

std::string newscalename(const std::vector<std::string>& names) {
    std::string prefix = "RS";
    auto taken = [&names](const std::string& p) {
        for (const std::string& n : names)
            if (n.compare(0, p.size(), p) == 0) return true;
        return false;
    };
    // Each name can stand in the way of at most one stem per length.
    while (taken(prefix)) {
        if (prefix.back() < 'Z')
            prefix.back() = static_cast<char>(prefix.back() + 1);
        else
            prefix += 'A';
    }
    return prefix;
}

void newscalename(const ModelArrays& m, SpecOutput& specout) {
    std::vector<std::string> names;
    const std::int32_t last = m.nratingscales;
    for (std::int32_t d = 0; d <= last && static_cast<std::size_t>(d) < m.ratingscales.size(); ++d)
        names.push_back(asciiupper(m.ratingscales[static_cast<std::size_t>(d)][kScaleName]));
    specout.scalenameprefix = newscalename(names);
}

std::vector<std::string> anchormodellines(const ModelArrays& r, const ModelTables& models,
                                          const std::string& scaleprefix) {
    // The output position of each scale in use, -1 for the others.
    std::vector<std::int32_t> position(r.nscales >= 0 ? static_cast<std::size_t>(r.nscales) + 1 : 0, -1);
    for (std::int32_t i = models.scaleinuse; i >= 1; --i) {
        const std::int32_t s = cell(r.scaleorderlist, i, std::int32_t{-1});
        if (s >= 0 && static_cast<std::size_t>(s) < position.size()) position[static_cast<std::size_t>(s)] = i;
    }

    std::vector<std::string> lines = {"Models ="};
    for (std::int32_t m = 0; m <= r.nmodels; ++m) {
        const std::string own = ownscale(r, m);
        const std::int32_t instance = cell(r.modelinstance, m, std::int32_t{-2});
        if (instance >= 0) {
            lines.push_back(instanceline(r, scaleprefix, m, instance, position, own));
        } else if (instance == -1) {
            for (std::int32_t k = 0; k <= r.ninstances; ++k)
                if (cell(r.instancemodel, k, std::int32_t{-1}) == m)
                    lines.push_back(instanceline(r, scaleprefix, m, k, position, own));
        }
        // The statement itself still serves elements that its instances
        // above do not name, and a missing-data statement has none.
        if (hashmodel(r, m) || cell(r.modeltype, m) == ScaleKind::missing) {
            std::string line;
            for (std::int32_t p = 1; p <= r.activepositions; ++p) line += field(r, p, m) + ",";
            line += own + "," + field(r, r.weightfield, m) + "," + field(r, r.lastfield, m);
            lines.push_back(line);
        }
    }
    lines.push_back("*");
    return lines;
}

}  // namespace kelvor
