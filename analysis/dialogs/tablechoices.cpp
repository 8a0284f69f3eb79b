/*
 * Turns settings into the texts and flags the table request dialogs show, and edited choices back
 * into settings or an option text for the table writer. The load functions only read; t4options,
 * t6options and t7options write settings, while t8options writes none. A check list keeps items
 * and checked in parallel with "All" at index 0. Facet and scale numbers are recovered from the
 * start of the item text, so the loaders must keep putting the number and a blank first.
 */
#include "analysis/dialogs/tablechoices.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "analysis/dialogs/boxnumbers.h"
#include "analysis/report/numbertexts.h"
#include "analysis/report/table8scale.h"
#include "analysis/spec/modelcodes.h"
#include "analysis/state/arrays.h"
#include "analysis/state/modeltablesstate.h"
#include "analysis/state/settings.h"
#include "common/numbertext.h"
#include "common/textutil.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

// Reads by value so that an index below 0 or past the end can give the type's default, such as 0
// or an empty string, instead of reading outside the vector.
template <class V>
auto cellof(const V& v, std::int32_t i) -> typename V::value_type {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : typename V::value_type{};
}

// The text before the first blank of a list item.
std::string itemhead(const std::string& item) { return item.substr(0, item.find(' ')); }

// The Yardstick= text split as the Table 6 dialog shows it: four fields and
// what follows the fourth field's comma.
void yardstickfields(const std::string& yardstick, std::string fields[4], std::string& tail) {
    // Drops everything from the first ')' on and blanks out '('. For example "(80, 4, -3, 5,
    // Measure)" gives the fields 80, 4, -3 and 5 and the tail "Measure".
    std::string rest = trimblanks(yardstick);
    if (!rest.empty()) {
        rest = rest.substr(0, rest.find(')'));
        for (char& c : rest)
            if (c == '(') c = ' ';
    }
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = rest.find(',');
        if (comma == std::string::npos) {
            // The last piece has no comma after it. Clearing rest makes the later fields and the
            // tail empty, so "80,4" gives 80, 4 and two empty fields.
            fields[i] = trimblanks(rest);
            rest.clear();
        } else {
            fields[i] = trimblanks(rest.substr(0, comma));
            rest = ltrimblanks(rest.substr(comma + 1));
        }
    }
    tail = rest;
}

}  // namespace

UnexpectedTableChoices loadunexpectedchoices(const Settings& s) {
    return {plainnumber(s.unexpected), s.usort, ltrimblanks(numbertext(s.t4max))};
}

void t4options(Settings& s, const UnexpectedTableChoices& c) {
    // The sign is dropped, so -3 is stored as 3.
    s.unexpected = static_cast<float>(std::fabs(boxnumber(c.unexpected)));
    s.usort = c.usort;
    const std::int32_t limit = boxwhole(std::fabs(boxnumber(c.limit)), 0, std::numeric_limits<std::int32_t>::max());
    // A limit that comes out as 0 leaves the old maximum in force, unlike the threshold above,
    // which is stored even when it is 0.
    if (limit > 0) s.t4max = limit;
}

RulersChoices loadrulerschoices(const Settings& s, int nsubsets) {
    RulersChoices c;
    c.showunobserved = s.omitunobserved == YesNo::no;
    c.subsetsvisible = nsubsets > 1;
    c.subsetreport = c.subsetsvisible && s.subsets != 0;
    c.barchart = s.barchart >= 1;
    c.barchartall = s.barchart == 2;
    c.vertical = s.vertical;
    std::string f[4], tail;
    yardstickfields(s.yardstick, f, tail);
    // Each box is cleaned differently: width loses sign and fraction (-80.5 becomes 80), height
    // only its sign (-2.5 becomes 2.5), and the two ends of the ruler only their fraction (-3.7
    // becomes -3).
    c.width = shorttext(std::fabs(std::trunc(boxnumber(f[0]))));
    c.height = shorttext(std::fabs(boxnumber(f[1])));
    c.lowest = shorttext(std::trunc(boxnumber(f[2])));
    c.highest = shorttext(std::trunc(boxnumber(f[3])));
    // An M in either case anywhere in the tail means by measure. t6options writes "Measure" or
    // "End", and "End" has no M, so the choice survives the round trip.
    c.bymeasure = asciiupper(tail).find('M') != std::string::npos;
    return c;
}

void t6options(Settings& s, const RulersChoices& c) {
    s.omitunobserved = c.showunobserved ? YesNo::no : YesNo::yes;
    s.vertical = c.vertical;
    s.yardstick = c.width + "," + c.height + "," + c.lowest + "," + c.highest + (c.bymeasure ? ",Measure" : ",End");
    // The reverse of the loader: 0 is no bar charts, 2 is all and 1 is the rest. "All" counts only
    // while the bar chart box itself is checked.
    s.barchart = !c.barchart ? 0 : c.barchartall ? 2 : 1;
    s.subsets = c.subsetsvisible && c.subsetreport ? 1 : 0;
}

void tablelistclick(CheckList& list, std::size_t clicked) {
    std::vector<bool>& on = list.checked;
    if (clicked >= on.size()) return;
    if (clicked == 0) {
        // The click has already toggled the item, so an unchecked "All" here was checked before.
        // It is put back and the other items are cleared, which keeps the list from ending up
        // empty.
        if (!on[0]) {
            for (std::size_t i = 1; i < on.size(); ++i) on[i] = false;
            on[0] = true;
        }
        return;
    }
    on[0] = false;
    // The count includes the clicked item but not "All", which was just cleared. With 2 checked, a
    // click on 3 gives a count of 2 and 3 is turned off again; a click on 2 arrives with 2 off and
    // turns it back on.
    std::size_t count = 0;
    for (bool b : on) count += b ? 1 : 0;
    if (on[clicked] && count > 1)
        on[clicked] = false;
    else if (!on[clicked])
        on[clicked] = true;
}

std::string facetitem(const Settings& s, const ModelArrays& m, std::int32_t f) {
    return ltrimblanks(numbertext(f)) + " " + utf8substitute(cellof(m.facetlabel, f), s.utf8encoded, s.utf8sub);
}

MeasurementReportsChoices loadmeasurementchoices(const Settings& s, const ModelArrays& m) {
    MeasurementReportsChoices c;
    c.showunobserved = s.omitunobserved == YesNo::no;
    c.facets.items.push_back("All");
    // 0 stands for no inter-rater facet; it matches none in the loop, which starts at 1.
    const std::int16_t inter = s.interrater.empty() ? 0 : s.interrater[0];
    for (std::int32_t f = 1; f <= m.nfacets; ++f) {
        // Facets without a label width are left out, so a list position is not a facet number.
        // That is why t7options reads the number from the item text.
        if (cellof(m.labelwidth, f) <= 0) continue;
        c.facets.items.push_back(facetitem(s, m, f) + (f == inter ? " (inter-rater)" : ""));
    }
    c.facets.checked.assign(c.facets.items.size(), false);
    c.facets.checked[0] = true;
    return c;
}

OptionResult t7options(Settings& s, const MeasurementReportsChoices& c) {
    // Stored before the checks below, so this setting changes even when the routine returns a
    // message instead of codes.
    s.omitunobserved = c.showunobserved ? YesNo::no : YesNo::yes;
    const auto message = [](const std::string& text) { return OptionResult{{}, {text, 0, "Table 7", 56}}; };
    std::vector<std::int32_t> marked;
    for (std::size_t i = 0; i < c.facets.items.size() && i < c.facets.checked.size(); ++i) {
        if (!c.facets.checked[i]) continue;
        // Index 0 is "All" and becomes facet 0; an item such as "2 Judges" becomes 2.
        marked.push_back(i == 0 ? 0 : boxwhole(boxnumber(itemhead(c.facets.items[i])), 0, 32767));
    }
    if (marked.empty()) return message("Please check Facet");
    if (!c.ascend && !c.descend) return message("Please select Ascend/Descend");
    std::string letters;
    if (c.measure) letters += 'M';
    if (c.number) letters += 'N';
    if (c.label) letters += 'A';
    if (c.fit) letters += 'F';
    if (letters.empty()) return message("Please select Measure/Number/... order");
    // Puts facet 0 first, so that "All" is handled before single facets and the break below can
    // skip them.
    std::sort(marked.begin(), marked.end());
    std::string codes;
    for (std::int32_t facet : marked) {
        for (char letter : letters) {
            for (int d = 0; d < 2; ++d) {
                if ((d == 0 && !c.ascend) || (d == 1 && !c.descend)) continue;
                // Capital letters mean ascending and small ones descending. Facet 2 by label
                // ascending gives "2A", then "2AN"; all facets by measure descending give "m",
                // then "mN". The search is for a capital N only, so descending number order
                // becomes "nN" while ascending stays "N".
                std::string code = (facet == 0 ? "" : ltrimblanks(numbertext(facet))) +
                                   (d == 0 ? letter : static_cast<char>(letter - 'A' + 'a'));
                if (code.find('N') == std::string::npos) code += "N";
                codes += (codes.empty() ? "" : ",") + code;
            }
        }
        if (facet == 0 && !codes.empty()) break;
    }
    return {codes, {}};
}

ScaleStatisticsChoices loadscalechoices(const Settings& s, const ModelArrays& r, const ModelTables& models) {
    ScaleStatisticsChoices c;
    c.structures.items.push_back("All");
    for (std::int32_t p = 1; p <= models.scaleinuse; ++p) {
        const Table8Scale t = table8scale(r, cellof(r.scaleorderlist, p));
        // Scales with a negative instance are skipped but keep their number, so the numbers shown
        // can have gaps.
        if (t.instance < 0) continue;
        std::string text;
        modelcodes(r, text, t.instance);
        c.structures.items.push_back(ltrimblanks(numbertext(p) + " " + utf8substitute(text, s.utf8encoded, s.utf8sub)));
    }
    c.structures.checked.assign(c.structures.items.size(), false);
    c.structures.checked[0] = true;
    return c;
}

OptionResult t8options(const ScaleStatisticsChoices& c) {
    const auto message = [](const std::string& text) { return OptionResult{{}, {text, 1, "Table 8", 81}}; };
    const CheckList& l = c.structures;
    bool all = false, any = false;
    for (std::size_t i = 0; i < l.items.size() && i < l.checked.size(); ++i) {
        if (!l.checked[i]) continue;
        any = true;
        if (i == 0) all = true;
    }
    if (!any) return message("Please choose structure");
    std::string text;
    if (c.numbers) text += 'N';
    if (c.barcharts) text += 'B';
    if (c.curves) text += 'C';
    if (text.empty()) return message("Please select numbers/barcharts/curves");
    text += "+";
    // With numbers, bar charts and structure 2 chosen, the text grows from "NB+" to "NB+,2,". With
    // "All" no structure is added, and the trailing plus is removed below, leaving "NB".
    if (!all)
        for (std::size_t i = 1; i < l.items.size() && i < l.checked.size(); ++i)
            if (l.checked[i]) text += "," + itemhead(l.items[i]) + ",";
    if (text.back() == '+') text.pop_back();
    return {text, {}};
}

}  // namespace kelvor
