/*
 * Turns the run's settings and arrays into the variables and text rows of an SPSS work file, for
 * scores and for residuals. Variables and rows are built by separate functions, so both must
 * follow the same field order. Formatting borrows the writers of the separated files: quote marks
 * are switched off and a tab is made the separator, then the tabs are taken off or split on. The
 * score side changes the caller's settings for a while and puts them back, whereas the residual
 * side works on a copy.
 */
#include "analysis/output/tablewriters.h"

#include <algorithm>
#include <utility>

#include "analysis/core/userunits.h"
#include "analysis/output/residualfile.h"
#include "analysis/output/scorefile.h"
#include "analysis/report/outputfields.h"
#include "analysis/state/arrays.h"
#include "analysis/state/labelsstate.h"
#include "analysis/state/settings.h"
#include "common/tablecells.h"

namespace kelvor {

namespace {

// Positions count from 1, and a position beyond the end of a short string reads as not chosen.
bool flag(const std::string& flags, std::size_t position) {
    return position >= 1 && position <= flags.size() && flags[position - 1] == 'Y';
}

// The lower bound is tested before the cast, because a negative facet would turn into a huge
// unsigned index.
bool selected(const std::string& selection, std::int32_t facet) {
    return facet >= 1 && static_cast<std::size_t>(facet) <= selection.size() &&
           selection[static_cast<std::size_t>(facet - 1)] == '1';
}

// The score fields of the SPSS cases in the order of scorespssvariables.
std::vector<int> spssfields(const Settings& s) {
    std::string fields = s.scorefields;
    // Works on the local copy, so the setting itself keeps its field 12 flag; the size test
    // protects strings shorter than 12.
    if (biserial(s.ptbiserial) && fields.size() >= 12) fields[11] = 'N';
    // With fields 1, 25 and 26 chosen, the order is 25, 1, 26 when flag 29 is off and 1, 25, 26
    // when it is on.
    const bool numberfirst = flag(s.scorefields, 25) && !flag(s.scorefields, 29);
    std::vector<int> out;
    if (numberfirst) out.push_back(25);
    // The loop stops at 28 because flag 29 only steers where field 25 goes and has no column of
    // its own.
    for (int k = 1; k <= 28; ++k) {
        if (!flag(fields, static_cast<std::size_t>(k))) continue;
        // Field 25 was already put first in this case; without the skip it would appear twice.
        if (k == 25 && !flag(s.scorefields, 29)) continue;
        out.push_back(k);
    }
    return out;
}

// A separated field without its separator.
std::string bare(std::string field) {
    if (!field.empty() && field.back() == '\t') field.pop_back();
    return field;
}

// The listed fields keep the form scorefield gives them; the others are taken as plain values and
// written with four decimals.
std::string scorecase(const Settings& s, ModelArrays& m, std::int16_t facet, std::int32_t e, int field) {
    switch (field) {
        case 15:
        case 16:
        case 18:
        case 25:
        case 26:
        case 27:
        case 28: return bare(scorefield(s, m, facet, e, field, "\t"));
        default: return bare(fourdecimalfield(scorevalue(s, m, facet, e, field), "\t"));
    }
}

// Quote marks off and a tab separator for the duration of an SPSS table.
class SpssFields {
public:
    // Each exchange saves the old text and sets the new one in a single step.
    explicit SpssFields(Settings& s) : s_(s), qm_(std::exchange(s.qm, "")), cs_(std::exchange(s.csvalues, "\t")) {}
    // Restoring in the destructor also covers an exception thrown while rows are being built.
    ~SpssFields() {
        s_.qm = qm_;
        s_.csvalues = cs_;
    }
    // A copy would restore the settings a second time, possibly while the table is still being
    // written.
    SpssFields(const SpssFields&) = delete;
    SpssFields& operator=(const SpssFields&) = delete;

private:
    Settings& s_;
    std::string qm_, cs_;
};

// Empty fields are kept, so columns do not shift: a line with n tabs gives n + 1 fields, a
// trailing tab gives an empty last one, and an empty line gives one empty field.
std::vector<std::string> splittabs(const std::string& line) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', from);
        out.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos) return out;
        from = tab + 1;
    }
}

}  // namespace

std::vector<std::vector<std::string>> residualspssrows(const StorePass& pass, std::int32_t selection) {
    // Quote marks off and a tab separator for the table.
    Settings s = pass.settings;
    s.qm.clear();
    s.csvalues = "\t";
    // Holds a reference to the local `s`, which must therefore outlive the pass; the store,
    // arrays, tables and control are the caller's own.
    const StorePass tabbed{pass.store, pass.arrays, s, pass.tables, pass.control, pass.pendingerror};
    std::vector<std::vector<std::string>> rows;
    residuallinepass(tabbed, "\t", 4, selection, "N", [&rows](const std::string& line) {
        rows.push_back(splittabs(line));
        return true;
    });
    return rows;
}

std::vector<StatportVariable> scorespssvariables(const Settings& s, const ModelArrays& m, const LabelsState& labels,
                                                 const std::string& selection) {
    ScoreSpssChoice c;
    c.scorefields = s.scorefields;
    c.totalscore = s.totalscore != 0;
    c.fairscore = s.fairscore;
    c.ptbiserial = s.ptbiserial;
    c.uscale = userscale(s.uscale);
    c.longestlabel = labels.labelwidthmax;
    // The width starts at 1 and grows to the longest selected label: selected labels of 5 and 8
    // characters give 8, and no selected facet leaves 1.
    c.facetlabelwidth = 1;
    for (std::int32_t f = 1; f <= m.nfacets; ++f)
        if (selected(selection, f))
            c.facetlabelwidth =
                std::max<std::int32_t>(c.facetlabelwidth, static_cast<std::int32_t>(cell(m.facetlabel, f).size()));
    return scorespssvariables(c);
}

std::vector<std::vector<std::string>> scorespssrows(Settings& s, ModelArrays& m, const std::string& selection) {
    // Must stay ahead of the row building and alive until the return, since scorecase formats with
    // these settings.
    SpssFields swap(s);
    const std::vector<int> fields = spssfields(s);
    std::vector<std::vector<std::string>> rows;
    for (std::int16_t f = 1; f <= m.nfacets; ++f) {
        if (!selected(selection, f)) continue;
        for (std::int32_t e = cell(m.facetlow, f); e <= cell(m.facethigh, f); ++e) {
            // Skipped elements leave no row at all, so rows can be fewer than the facet's
            // elements.
            if (!scorelisted(s, m, e)) continue;
            std::vector<std::string> row;
            for (int field : fields) row.push_back(scorecase(s, m, f, e, field));
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::vector<StatportVariable> residualspssvariables(const ModelArrays& m, const std::string& residualfields) {
    std::vector<PositionFacet> positions;
    // Goes by data position, not by facet number, so the variables follow the order in which the
    // rows list their elements.
    for (std::int32_t p = 1; p <= m.activepositions; ++p) {
        const std::int32_t f = cell(m.activefacet, p);
        positions.push_back({f, cell(m.facetlabel, f), cell(m.labelwidth, f)});
    }
    return residualspssvariables(residualfields, positions);
}

std::string allfacets(const ModelArrays& m) {
    // The lower limit of 0 keeps a negative count from becoming an enormous length; 3 facets give
    // "111".
    return std::string(static_cast<std::size_t>(std::max(m.nfacets, std::int16_t{0})), '1');
}

}  // namespace kelvor
