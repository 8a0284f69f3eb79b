/*
 * Turns the current facets, elements and subtotal settings back into the lines of a specification,
 * returned for the caller to write. labelslines walks the facets and, within each, its elements;
 * subsetpart supplies the end of an element line and hands its own copy of the codes to
 * subsetlist, which sorts them in place. esubtotalsblock works apart from these. Facet and element
 * indexes start at 1.
 */
#include "analysis/report/labelslisting.h"

#include <cstdlib>
#include <utility>

#include "analysis/core/headingtexts.h"
#include "analysis/core/userunits.h"
#include "analysis/data/subsets.h"
#include "analysis/report/numbertexts.h"
#include "analysis/report/speclines.h"
#include "analysis/state/arrays.h"
#include "analysis/state/labelsstate.h"
#include "analysis/state/settings.h"
#include "analysis/state/subsetstate.h"
#include "common/numbertext.h"
#include "common/tablecells.h"

namespace kelvor {

namespace {

// The subset part of an element's line: " ; in subset:" and its numbers when
// the data form more than one subset and the element lies in one of them.
std::string subsetpart(ModelArrays& m, SubsetTable& t, std::int32_t e) {
    if (t.nsubsets <= 1 || cell<std::int16_t>(m.elemsubsetflag, e) != -1) return {};
    // A copy: the element keeps its codes in their own order.
    std::u16string codes = subsetcode(t, m, e);
    // A flagged element can still have no codes; the heading would then stand with nothing after
    // it.
    if (codes.empty()) return {};
    return " ; in subset:" + subsetlist(codes, t.subsetrenumber);
}

}  // namespace

std::vector<std::string> labelslines(ModelArrays& m, SubsetTable& subsets, const Settings& s, const LabelsState& labels,
                                     const std::string& option) {
    std::vector<std::string> lines;
    // Every line passes through here, so fields may be added even when empty: facet 2 with label
    // Task, no codes and priority 1 is built as "2,Task," and stored as "2,Task".
    auto out = [&lines](const std::string& line) { lines.push_back(withouttrailingcommas(line)); };
    out(std::string("Labels =") + (labelsnobuild(labels) ? " Nobuild" : ""));
    for (std::int32_t f = 1; f <= m.nfacets; ++f) {
        const std::string label = cell(m.facetlabel, f);
        if (label.empty()) continue;
        std::string line = withoutblank(numbertext(f)) + "," + label + "," +
                           (option == "A" ? std::string("A") : cell(m.facetcodes, f));
        const std::int32_t priority = cell(m.facetpriority, f, std::int32_t{1});
        // Priority 1 is the default and stays unwritten. With any other value the comma after
        // empty codes remains, which keeps the priority in fourth place.
        if (priority != 1) line += "," + numbertext(priority);
        out(line);

        const std::string null = cell(m.nulllabel, f);
        if (!null.empty() && null != withoutblank(numbertext(s.keepzero)))
            out(numbertext(s.keepzero) + "=" + null + " ; Null element");

        for (std::int32_t e = cell(m.facetlow, f); e <= cell(m.facethigh, f); ++e) {
            // Ends the facet at the first index outside the measures; the closing "*" is still
            // written.
            if (e < 1 || static_cast<std::size_t>(e) >= m.elemmeasure.size()) break;
            const float value = usermeasure(s, m.elemmeasure[static_cast<std::size_t>(e)]);
            line = numbertext(elementnumber(m, e)) + "=" + cell(m.elemlabel, e) + "," + plainnumber(value);
            // The sign of a group is dropped: -3 is written as 3.
            const std::int16_t group = cell(m.elemgroup, e);
            if (group != 0) line += "," + std::to_string(std::abs(static_cast<int>(group)));
            out(line + subsetpart(m, subsets, e));
        }
        out("*");
    }
    return lines;
}

std::string subsetlist(std::u16string& codes, const std::vector<std::int32_t>& renumber) {
    auto number = [&renumber](char16_t code) { return cell(renumber, subsetdecode(code)); };
    if (codes.empty()) return {};
    if (codes.size() == 1) return numbertext(number(codes[0]));
    // From the last place to the first, the largest of the places not yet
    // done moves into the current place: ascending order.
    for (std::size_t place = codes.size(); place-- > 0;) {
        std::size_t largest = place;
        for (std::size_t j = 0; j < place; ++j)
            if (number(codes[j]) > number(codes[largest])) largest = j;
        std::swap(codes[place], codes[largest]);
    }
    std::string text;
    for (char16_t code : codes) text += numbertext(number(code));
    return text;
}

std::vector<std::string> esubtotalsblock(const ModelArrays& m, const LabelsState& labels) {
    if (!labels.esubtotalsflag) return {};
    std::vector<std::string> lines = {"Esubtotals for target facet by reference facet= "};
    for (std::int32_t t = 1; t <= m.nfacets; ++t) {
        if (static_cast<std::size_t>(t) >= m.esubtotals.size()) break;
        const std::vector<std::int16_t>& row = m.esubtotals[static_cast<std::size_t>(t)];
        // Entry 0 holds the target facet's number, the entries after it the reference facets.
        if (row.empty() || row[0] == 0) continue;
        std::string line = withoutblank(numbertext(row[0])) + " =";
        for (std::int32_t i = 1; i <= m.nfacets && static_cast<std::size_t>(i) < row.size(); ++i)
            if (row[static_cast<std::size_t>(i)] != 0) line += numbertext(row[static_cast<std::size_t>(i)]) + ", ";
        // Takes off the last ", ": with three facets, a row of 2, 1, 3 ends at the 3.
        line.erase(line.size() - 2);
        lines.push_back(std::move(line));
    }
    lines.push_back("*");
    return lines;
}

}  // namespace kelvor
